# Thin entry point: every target bootstraps what is missing, then calls npm or CMake.
SHELL := /bin/bash
BUILD := build
WEB_SOURCES := $(shell find web -type f -not -name '*.test.*') package-lock.json vite.config.ts tsconfig.json

.PHONY: run build test bench bootstrap web host clean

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
	ctest --test-dir $(BUILD) --output-on-failure || status=1; \
	npx vitest run || status=1; \
	npx playwright test || status=1; \
	exit $$status

bench: build
	@scripts/bench

clean:
	rm -rf $(BUILD) dist test-results playwright-report
