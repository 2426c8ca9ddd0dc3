# Thin entry point: every target bootstraps what is missing, then calls npm or CMake.
SHELL := /bin/bash
BUILD := build
WEB_SOURCES := $(shell find web scripts/vite -type f -not -name '*.test.*' -not -path '*/fixtures/*') package-lock.json vite.config.ts tsconfig.json

# Configures build folder $(1) with preset $(2) when it has no build files: a configure that
# failed half-way leaves CMakeCache.txt behind without them, so the cache alone proves nothing.
configure = @[ -f $(1)/build.ninja ] || { [ ! -f $(1)/CMakeCache.txt ] || \
	echo "make: $(1)/ has no build.ninja, its last configure did not finish: configuring again"; \
	cmake --preset $(2); }

.PHONY: run build test check test-powershell test-webview test-sanitize fuzz bench bootstrap web host clean lint dev \
	test-dev package windows test-windows windows-package remove-demo check-page

run: build
	@scripts/run-window

build: host

bootstrap:
	@scripts/bootstrap

web: bootstrap dist/index.html

# The notices of the bundled packages come out of the same build (scripts/vite/notices.ts).
dist/index.html dist-notices/web.json &: $(WEB_SOURCES)
	npx vite build --logLevel warn

host: web
	$(call configure,$(BUILD),release)
	cmake --build $(BUILD)

# Runs every suite even when one fails, so one run shows every failure, and ends with each
# suite's wall time, so a slow run shows where its minutes went. CTest runs as many tests
# at once as there are cores: the real-window tests, each on an Xvfb of its own, spend
# most of their time waiting for the web view. Where the Windows toolchain cannot be
# installed the Windows suites are skipped in one line, and fail the run when
# ORVALUNE_REQUIRE_WINDOWS is set (CI sets it: there a skip is a broken machine).
test: build
	@status=0; times=; \
	suite() { local name=$$1 begun=$$(date +%s); shift; "$$@" || status=1; \
	  times+=$$(printf '\n  %-14s %5d s' "$$name" $$(($$(date +%s) - begun))); }; \
	suite lint $(MAKE) --no-print-directory lint; \
	suite ctest ctest --test-dir $(BUILD) --output-on-failure --parallel $$(nproc); \
	suite test-dev $(MAKE) --no-print-directory test-dev; \
	suite vitest npx vitest run; \
	suite powershell $(MAKE) --no-print-directory test-powershell; \
	suite playwright npx playwright test; \
	suite test-webview $(MAKE) --no-print-directory test-webview; \
	suite test-sanitize $(MAKE) --no-print-directory test-sanitize; \
	if scripts/bootstrap --windows >$(BUILD)/bootstrap-windows.log 2>&1; then \
	  suite test-windows $(MAKE) --no-print-directory test-windows; \
	else \
	  echo "test: Windows suites skipped, the Windows toolchain cannot be installed: $$(tail -n 1 $(BUILD)/bootstrap-windows.log)"; \
	  [ -z "$$ORVALUNE_REQUIRE_WINDOWS" ] || status=1; \
	fi; \
	echo "test: wall time of each suite:$$times"; \
	exit $$status

# For the minutes after each edit: lint, the host's tests that need no window, no wine and no
# second copy of the project, Vitest and Pester. `make test` runs everything, and is what CI
# runs. clang-tidy, most of lint's time, runs here only when a file it reads has changed
# since its last clean run (the stamp below); make lint and make test always run it.
CHECK_SKIPS := ^(window|board|package|rename|adopter)$$
check: build
	@status=0; \
	$(MAKE) --no-print-directory $(BUILD)/clang-tidy.passed || status=1; \
	BUILD=$(BUILD) scripts/lint --except clang-tidy || status=1; \
	ctest --test-dir $(BUILD) --output-on-failure --parallel $$(nproc) -LE '$(CHECK_SKIPS)' || status=1; \
	npx vitest run || status=1; \
	$(MAKE) --no-print-directory test-powershell || status=1; \
	exit $$status

# What clang-tidy reads: the host's C++, the headers the build generates, its configuration
# and the compile commands of the release and fuzz builds (make lint configures both).
TIDY_INPUTS = $(shell find host -name '*.cpp' -o -name '*.h' -o -name '*.cc') \
	$(wildcard $(BUILD)/host/generated/*.h) .clang-tidy \
	$(BUILD)/compile_commands.json build-fuzz/compile_commands.json
$(BUILD)/clang-tidy.passed: $(TIDY_INPUTS)
	@BUILD=$(BUILD) scripts/lint clang-tidy
	@touch $@
build-fuzz/compile_commands.json:
	cmake --preset fuzz >/dev/null

# The Pester tests of the CI's PowerShell scripts: what they decide, which needs no Windows.
test-powershell: bootstrap
	@BUILD=$(BUILD) scripts/ci/pwsh -Command '$$c = New-PesterConfiguration; $$c.Run.Path = "scripts/ci"; $$c.Run.Exit = $$true; Invoke-Pester -Configuration $$c'

# The browser tests against the page of a running program, attached over the DevTools
# protocol: here Debian's Chromium showing orvalune-serve's page; the installed Windows
# program when ORVALUNE_WEBVIEW_PROGRAM names it (README, Tests).
test-webview: build
	npm run test:webview

# The Windows x64 executable, cross-built with mingw-w64 into build-windows/host/<name>.exe
# (ORVALUNE_EXECUTABLE_NAME in CMakeLists.txt), with what it needs beside it; the test
# programs are left to make test-windows.
# The asset table is packed by the packer of the Linux build (a cross-built one could not
# run here), and Brotli is built for Windows from Debian's sources (scripts/windows-deps).
# The configure step restores the WebView2 SDK with dotnet (cmake/webview2/).
WINDOWS := build-windows
windows: web
	@scripts/bootstrap --windows
	$(call configure,$(BUILD),release)
	cmake --build $(BUILD) --target orvalune-pack
	@scripts/windows-deps
	$(call configure,$(WINDOWS),windows)
	@if ninja -C $(WINDOWS) -t query orvalune >/dev/null 2>&1; then \
	  echo "cmake --build --preset windows --target orvalune"; \
	  cmake --build --preset windows --target orvalune; \
	else \
	  echo "windows: no program to build without the WebView2 SDK (the configure step said why)"; \
	fi

# The Windows suites under wine: the serving core's tests, the platform services, the
# window at two DPI settings, the start-up failure, the resources, the WebView2 layer (its
# request path, its answers against the Linux host's, the missing-runtime dialog) and the
# installers. The wine prefix in build-windows/wine is created by the first run and reused.
# The test programs are built first, and the Linux build's answers programs, which the
# Windows tests compare the web view's answers with, and its configured policy.
test-windows: windows-package
	cmake --build $(BUILD) --target orvalune-answers orvalune-packed-fixture-answers orvalune-policy-file
	cmake --build --preset windows
	ctest --preset windows

# The Windows installers of that executable, an MSI and an NSIS installer, in build-windows/,
# signed when given a certificate and with Microsoft's WebView2 bootstrapper in the NSIS
# installer when given one (README, Installers):
#   make windows-package SIGN_PFX=cert.pfx SIGN_PASSWORD_FILE=password.txt
# Each run sets these in the Windows build's CMake cache to what it was given, so a run
# without them makes unsigned installers again.
PACKAGE_SETTINGS := SIGN_PFX SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL SIGN_COMMAND WEBVIEW2_BOOTSTRAPPER
windows-package: windows
	@cmake $(WINDOWS) $(foreach name,$(PACKAGE_SETTINGS),-D$(name)="$$$(name)") >/dev/null
	cmake --build $(WINDOWS) --target windows-package

# The serving core's tests under AddressSanitizer with UndefinedBehaviorSanitizer and
# under ThreadSanitizer, and a few seconds of each fuzz target: clang builds of the core
# alone, without the window, in build-asan/, build-tsan/ and build-fuzz/.
SANITIZED := asan tsan fuzz
test-sanitize: web
	@status=0; \
	for preset in $(SANITIZED); do \
	  { [ -f build-$$preset/CMakeCache.txt ] || cmake --preset $$preset; } && \
	  cmake --build --preset $$preset || status=1; \
	done; \
	ctest --preset asan --parallel $$(nproc) || status=1; \
	ctest --preset tsan || status=1; \
	ctest --preset fuzz-smoke --parallel $$(nproc) || status=1; \
	exit $$status

# Each fuzz target for FUZZ_SECONDS, as many at once as there are cores, growing the
# corpus kept in build-fuzz/; an input that breaks an invariant is saved in
# build-fuzz/host/fuzz/artifacts/. The fuzz runs keep 16 MB of freed memory in
# AddressSanitizer's quarantine instead of 256: a use after free within one input is
# caught as before, and each input no longer spends most of its time on fresh pages.
FUZZ_SECONDS := 60
fuzz: web
	cmake --preset fuzz -DORVALUNE_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build --preset fuzz
	ctest --preset fuzz --parallel $$(nproc)

# clang-format and clang-tidy over the host's C++ (the fuzz targets through the fuzz
# build's compile commands, which configuring alone writes), ShellCheck over the shell
# scripts, Prettier, ESLint and tsc over the TypeScript, JavaScript and CSS, and actionlint
# over the CI workflow.
lint: bootstrap
	$(call configure,$(BUILD),release)
	@[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
	@BUILD=$(BUILD) scripts/lint

# Vite's development server and the development build of the host (build-dev/), which
# opens it: an edit under web/ shows in the open window without a restart.
dev: web
	$(call configure,build-dev,dev)
	cmake --build --preset dev
	@scripts/dev

# The development mode's own test: it edits a copy of web/ under the open window.
test-dev: web
	$(call configure,build-dev,dev)
	cmake --build --preset dev
	ctest --preset dev

# The Debian package of the release build, written to build/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@scripts/bench

# The delivered page in the real window, and what went wrong in it: exceptions, rejected
# promises, refusals by the policy, resources and fonts that failed to load, console errors.
check-page: build
	@scripts/check-page

# Removes the demonstration board and leaves the starter page in its place (README, Make it
# yours); refuses, touching nothing, where it would lose uncommitted work.
remove-demo:
	@scripts/remove-demo

clean:
	rm -rf $(BUILD) build-dev $(SANITIZED:%=build-%) $(WINDOWS) dist dist-notices test-results playwright-report
