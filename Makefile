# Lorvane: the commands users and CI drive. Each target installs what is
# missing first (scripts/install-deps), so a fresh Debian 12 machine needs
# nothing else.

BUILD        ?= build
BUILD_SAN    ?= build-sanitize
BUILD_BENCH  ?= build-release
BUILD_FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
WERROR       ?= OFF
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=

.PHONY: all deps build test test-sanitize run bench fuzz clean format

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLORVANE_WERROR=$(WERROR) \
	  -DLORVANE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run-main $(BUILD)

bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@scripts/run-benchmarks $(BUILD_BENCH)

# The libFuzzer targets of tests/fuzz, built with clang in a folder of
# their own and run FUZZ_SECONDS each from their seed corpora.
fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLORVANE_FUZZ=ON -DLORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@scripts/run-fuzzers $(BUILD_FUZZ) $(FUZZ_SECONDS)

format:
	find platform runtime engine cli workbench tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_BENCH) $(BUILD_FUZZ)
