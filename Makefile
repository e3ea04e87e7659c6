# The two commands: `make test` and `make play`. Both install what they need first.
PRESET ?= dev
JOBS ?= $(shell nproc)
# Seconds each fuzz harness runs for in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: test play deps configure build bench asan fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: PRESET = dev
test: build
	@ctest --preset $(PRESET)

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/play

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_SECONDS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/run-bench

clean:
	rm -rf build
