# Two commands for a newcomer: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
DEPS_STAMP := $(BUILD_DIR)/.deps-installed
# The build without QtWebEngine (a plain link in place of the relief page's
# browser): `make test` builds the program and the tests whose code differs
# there, and runs those tests too.
NOWEB_DIR ?= build-noweb
NOWEB_TESTS := info_pages_test main_window_test

# The Windows build, made here with mingw-w64 and tested under Wine:
# `make windows` builds the toolchain the first time (scripts/windows-toolchain,
# kept outside the checkout), then build-win/ and its zip and installer;
# `make test-windows` runs its tests under Wine (WIN_TESTS: a ctest -R filter,
# which also leaves out the smoke run unless it matches "smoke").
WIN_DIR ?= build-win
WIN_TESTS ?=
# The generators a Windows build runs come from the native build.
HOST_TOOLS := orvalin-fold-tables orvalin-gb18030-tables orvalin-bank

.PHONY: all deps configure build run test test-noweb bench screenshots package clean windows test-windows

all: build

$(DEPS_STAMP): scripts/install-deps
	./scripts/install-deps
	@mkdir -p $(BUILD_DIR) && touch $@

deps: $(DEPS_STAMP)

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	cmake --build $(BUILD_DIR)

run: build
	cd $(BUILD_DIR)/bin && ./orvalin

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
	$(MAKE) test-noweb

test-noweb: deps
	@if [ ! -f $(NOWEB_DIR)/build.ninja ]; then \
	  cmake -S . -B $(NOWEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DORVALIN_WITH_WEBENGINE=OFF; \
	fi
	cmake --build $(NOWEB_DIR) --target orvalin default_bank $(NOWEB_TESTS)
	cd $(NOWEB_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 \
	  -R '^($(subst $(eval) ,|,$(NOWEB_TESTS)))$$'

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks
	./scripts/run-benchmarks $(BUILD_DIR)

# A Debian package of the install tree, in build/ (orvalin_VERSION_ARCH.deb).
package: build
	cd $(BUILD_DIR) && cpack

screenshots: build
	./scripts/screenshots $(BUILD_DIR)

windows: configure
	cmake --build $(BUILD_DIR) --target $(HOST_TOOLS)
	./scripts/windows-build $(BUILD_DIR) $(WIN_DIR)

test-windows: windows
	./scripts/windows-tests $(BUILD_DIR) $(WIN_DIR) '$(WIN_TESTS)'

clean:
	rm -rf $(BUILD_DIR) $(NOWEB_DIR) $(WIN_DIR)
