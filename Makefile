# Set-up commands: `make play` runs the game, `make check` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := g++ cmake pkg-config libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libimgui-dev \
	libstb-dev libsqlite3-dev libfmt-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev \
	libbenchmark-dev xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-vlgothic
# Formatting, lint and the .deb.
PACKAGES += clang-format clang-tidy dpkg-dev
PREFIX ?= /usr/local

.PHONY: deps configure build play check bench clean format lint install deb

deps:
	@tools/install-deps.sh $(PACKAGES)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLICKBALL_WERROR=$(if $(CI),ON,OFF)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@tools/play.sh $(BUILD)/flickball

check: build lint
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	$(BUILD)/bench/flickball_bench

format: deps
	git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | xargs -r clang-format -i

lint: build
	tools/lint.sh $(BUILD) $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

deb: build
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

clean:
	rm -rf $(BUILD)
