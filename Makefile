# Set-up commands: `make play` runs the game, `make check` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := g++ cmake pkg-config libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libimgui-dev \
	libstb-dev libsqlite3-dev libfmt-dev musl-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev \
	libbenchmark-dev xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-vlgothic clang-14 libclang-rt-14-dev lld-14 time \
	optipng
# Formatting, lint, the .deb and its check, the copyright file's, the page server's and the golden runs' tests'
# Python.
PACKAGES += clang-format clang-tidy dpkg-dev lintian python3
PREFIX ?= /usr/local
# The sanitizer and fuzz builds keep directories of their own under the build, so that they are cached too.
SANITIZE_BUILD := $(BUILD)/sanitize
FUZZ_BUILD := $(BUILD)/fuzz
FUZZ_SECONDS ?= 600

# The browser build: Debian's emscripten, the libraries from Debian's source packages (tools/web), and the
# browser and DevTools client of its tests.
WEB_PACKAGES := emscripten dpkg-dev tcl python3-fonttools chromium python3-websocket brotli
WEB_BUILD := $(BUILD)/web-cmake
# `make web-serve ADDRESS=…` serves on another address of this machine, for a phone on the same network.
ADDRESS ?= 127.0.0.1
PORT ?= 8080

.PHONY: deps configure build play check sanitize fuzz bench bench-web clean web web-deps web-check web-serve
.PHONY: format lint install deb

deps:
	@tools/install-deps.sh $(PACKAGES)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLICKBALL_WERROR=$(if $(CI),ON,OFF)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game, quietly: the build's own output goes to a log that is shown when something fails.
play: deps
	@mkdir -p $(BUILD)
	@echo "flickball: building the game (log in $(BUILD)/play-build.log)"
	@{ cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLICKBALL_WERROR=$(if $(CI),ON,OFF) && \
	  cmake --build $(BUILD) --target flickball -j $(JOBS); } > $(BUILD)/play-build.log 2>&1 || \
	  { tail -n 40 $(BUILD)/play-build.log; exit 1; }
	@tools/play.sh $(BUILD)/flickball

check: build lint
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30
	@$(MAKE) --no-print-directory web-check

# The tests and one autoplay game under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
		-DFLICKBALL_SANITIZE=ON -DFLICKBALL_WERROR=$(if $(CI),ON,OFF)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	tools/sanitize.sh $(SANITIZE_BUILD) $(JOBS)

# Each libFuzzer harness for FUZZ_SECONDS (make check: 30).
fuzz: deps
	tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

bench: build
	$(BUILD)/bench/flickball_bench
	tools/bench-engine.sh $(BUILD)
	tools/bench-window.sh $(BUILD)

format: deps
	tools/sources.sh | xargs -r clang-format -i

lint: build
	tools/lint.sh $(BUILD) $(JOBS)

# Only what is installed is built; the installed binary is stripped.
install: configure
	cmake --build $(BUILD) --target flickball flickball_docs -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

deb: configure
	cmake --build $(BUILD) --target flickball flickball_docs -j $(JOBS)
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

web-deps:
	@tools/install-deps.sh $(WEB_PACKAGES)
	@tools/web/build-deps.sh $(BUILD)/web-deps $(JOBS)

# Debian's emscripten runs its JavaScript tools with the node on the PATH, which may not look where
# Debian keeps node modules (acorn).
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DFLICKBALL_WEB_DEPS=$(abspath $(BUILD)/web-deps/prefix) -DFLICKBALL_WEB_OUT=$(abspath $(BUILD)/web) \
		-DFLICKBALL_WEB_NODE_OUT=$(abspath $(BUILD)/web-node) \
		-DFLICKBALL_NATIVE_GAME=$(abspath $(BUILD)/flickball) >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

# The test areas and the whole game under node (against the desktop game's logs and snapshots), and the
# page in headless Chromium.
web-check: web build
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# The wasm game under node against the desktop one, and the page's compressed first download.
bench-web: web build
	tools/bench-web.sh $(BUILD)

web-serve: web
	@tools/web/serve.py $(BUILD)/web --address $(ADDRESS) --port $(PORT)

clean:
	rm -rf $(BUILD)
