# Two commands for a newcomer: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
DEPS_STAMP := $(BUILD_DIR)/.deps-installed

.PHONY: all deps configure build run test bench screenshots package clean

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

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks
	./scripts/run-benchmarks $(BUILD_DIR)

# A Debian package of the install tree, in build/ (orvalin_VERSION_ARCH.deb).
package: build
	cd $(BUILD_DIR) && cpack

screenshots: build
	./scripts/screenshots $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
