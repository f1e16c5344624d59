# Lorvane: the commands users and CI drive. Each target installs what is
# missing first (scripts/install-deps), so a fresh Debian 12 machine needs
# nothing else.

BUILD        ?= build
BUILD_SAN    ?= build-sanitize
BUILD_TSAN   ?= build-tsan
BUILD_BENCH  ?= build-release
BUILD_TRAIN  ?= build-train
BUILD_DIST   ?= build-dist
BUILD_FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
WERROR       ?= OFF
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=
# Where make install puts the programs and their files; DESTDIR, when set,
# is put in front of it (for staging).
PREFIX       ?= /usr/local
DESTDIR      ?=

.PHONY: all deps build test test-sanitize test-tsan run bench fuzz clean format dist install uninstall package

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

# The engine's suites once more under ThreadSanitizer: runs may execute on
# a thread of their own and be stopped from another. Only those suites are
# built. The deep-recursion suite is left out: its native recursion is
# deeper than the 65536 frames ThreadSanitizer can record of a stack.
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLORVANE_WERROR=$(WERROR) \
	  -DLORVANE_TSAN=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target engine_tests
	set -e; for t in $(BUILD_TSAN)/tests/engine_*_test; do \
	  [ "$$t" = $(BUILD_TSAN)/tests/engine_limits_test ] && continue; \
	  echo "== $$t"; TSAN_OPTIONS=halt_on_error=1 $$t --gtest_brief=1; \
	done

# Only the workbench and what it links.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target lorvane-workbench
	@scripts/run-main $(BUILD)

# A profile-guided Release build (trained in $(BUILD_TRAIN)), then every
# benchmark program.
bench: deps
	scripts/pgo-build $(BUILD_TRAIN) $(BUILD_BENCH) $(JOBS) -DLORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)
	@scripts/run-benchmarks $(BUILD_BENCH)

# What is installed and packaged: a profile-guided Release build without
# the tests, as the benchmarks measure it.
dist: deps
	scripts/pgo-build $(BUILD_TRAIN) $(BUILD_DIST) $(JOBS) -DLORVANE_TESTS=OFF \
	  -DLORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)

install: dist
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIST) --prefix "$(PREFIX)"
	@scripts/refresh-desktop "$(DESTDIR)" "$(PREFIX)"

uninstall: dist
	@scripts/uninstall $(BUILD_DIST) "$(PREFIX)" "$(DESTDIR)"
	@scripts/refresh-desktop "$(DESTDIR)" "$(PREFIX)"

# The Debian package in $(BUILD_DIST), checked with lintian.
package: dist
	@scripts/install-deps --package
	cd $(BUILD_DIST) && cpack -G DEB
	lintian --fail-on error $(BUILD_DIST)/lorvane_*.deb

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
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_TSAN) $(BUILD_BENCH) $(BUILD_TRAIN) $(BUILD_DIST) $(BUILD_FUZZ)
