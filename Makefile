# Thin entry point: every target bootstraps what is missing, then calls npm or CMake.
SHELL := /bin/bash
BUILD := build
WEB_SOURCES := $(shell find web -type f -not -name '*.test.*') package-lock.json vite.config.ts tsconfig.json

.PHONY: run build test bench bootstrap web host clean lint dev test-dev package

run: build
	@scripts/run-window

build: host

bootstrap:
	@scripts/bootstrap

web: bootstrap dist/index.html

dist/index.html: $(WEB_SOURCES)
	npx vite build --logLevel warn

host: web
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset release
	cmake --build $(BUILD)

# Runs every suite even when one fails, so one run shows every failure.
test: build
	@status=0; \
	$(MAKE) --no-print-directory lint || status=1; \
	ctest --test-dir $(BUILD) --output-on-failure || status=1; \
	$(MAKE) --no-print-directory test-dev || status=1; \
	npx vitest run || status=1; \
	npx playwright test || status=1; \
	exit $$status

# clang-format and clang-tidy over the host's C++, ESLint and tsc over the TypeScript.
lint: bootstrap
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset release
	@BUILD=$(BUILD) scripts/lint

# Vite's development server and the development build of the host (build-dev/), which
# opens it: an edit under web/ shows in the open window without a restart.
dev: web
	@[ -f build-dev/CMakeCache.txt ] || cmake --preset dev
	cmake --build --preset dev
	@scripts/dev

# The development mode's own test: it edits a copy of web/ under the open window.
test-dev: web
	@[ -f build-dev/CMakeCache.txt ] || cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

# The Debian package of the release build, written to build/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@scripts/bench

clean:
	rm -rf $(BUILD) build-dev dist test-results playwright-report
