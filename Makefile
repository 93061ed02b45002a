# Operator and developer entry points. See README.md.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=
CMAKE_GEN  := -G Ninja

# build/ is shared by the operator's targets and the test targets: every configure names both
# options, so that one target never builds with what the other left in the cache.
PROGRAMS_ONLY := -DKALD_TESTS=OFF -DKALD_BENCH=OFF
WITH_TESTS    := -DKALD_TESTS=ON -DKALD_BENCH=ON

.PHONY: all deps deps-test deps-package build install test test-plain test-asan demo bench \
        deb format clean

all: build

deps:
	@scripts/ensure-deps.sh build

deps-test:
	@scripts/ensure-deps.sh test

deps-package:
	@scripts/ensure-deps.sh package

# The programs and tools only.
build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(PROGRAMS_ONLY)
	cmake --build $(BUILD) -j $(JOBS)

# make install PREFIX=/usr DESTDIR=/tmp/stage: writes only under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: test-plain test-asan

test-plain: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(WITH_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKALD_SANITIZE=ON \
	  -DKALD_TESTS=ON -DKALD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD)/bin

bench: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(WITH_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bin/kald_bench
	$(BUILD)/bin/kald_daybench

# The Debian package, built from a copy of the tree in build-deb/; the .deb lands in dist/.
deb: deps-package
	scripts/build-deb.sh $(JOBS)

format:
	find common kaldris kaldinst kaldunin kaldturn kaldcfg kaldstat tools tests bench fuzz \
	  -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-deb dist
