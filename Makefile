# The two commands: `make test` and `make play`. Both install what they need first.
PRESET ?= dev
JOBS ?= $(shell nproc)

# Options for the game: make play ARGS="--scene showroom --windowed 1920x1080"
ARGS ?=

.PHONY: test play package deps configure build bench asan clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: PRESET = dev
test: build
	@ctest --preset $(PRESET)

# Builds only the game (not the tests or benchmarks), then runs it.
play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target haulroad
	@scripts/play $(ARGS)

# The Debian package of the release build, in build/release/.
package: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target haulroad
	@cd build/release && cpack -G DEB

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/run-bench

clean:
	rm -rf build
