# `make run` builds and starts the game; `make test` builds everything and runs every test.
# Both first install the Debian packages of debian-packages.txt that are missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# `make fuzz`: seconds per fuzz target. `make monkey`: the seed and number of events.
FUZZ_SECONDS  ?= 60
MONKEY_SEED   ?= $(shell od -An -N4 -tu4 /dev/urandom | tr -d ' ')
MONKEY_EVENTS ?= 20000

# The normal build is made with the flags Debian builds its packages with
# (dpkg-buildflags, every hardening feature on), so that the tests run the very
# objects that `make package` packs. The test programs' own files ask for less
# optimisation and line tables only (KIEMURALA_TEST_CXX_FLAGS): they are compiled
# often and shipped never.
DEB_FLAGS      = cd $(CURDIR) && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
GENERATOR     ?= Ninja

.PHONY: deps configure configure-asan configure-tsan configure-fuzz build build-asan build-fuzz build-tsan \
        run test check bench fuzz monkey clean install package translations

deps:
	@missing="$$(tools/missing-packages.sh debian-packages.txt)"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DKIEMURALA_TEST_CXX_FLAGS="-O1 -g1"

# The rules, widget, records and thread tests run again here: nothing of the
# real window, the package or the benchmarks is built. Line tables (-g1) are all
# the debugging information a sanitizer's report needs for its files and lines.
# The game's objects are optimised a little (-O1), which halves the time its
# tests take under the sanitizers. The test programs' own files, which cost
# more to compile than to run, are not, but for the rules tests' (random games,
# exhaustive searches, pictures compared pixel by pixel), which run longer
# unoptimised than they take to compile optimised.
configure-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DKIEMURALA_TEST_CXX_FLAGS=-O0 -DKIEMURALA_RULES_TEST_CXX_FLAGS=-O1 -DKIEMURALA_SANITIZE=ON \
	  -DKIEMURALA_BENCHMARKS=OFF

# The tests that cross threads (label `threads`) and what they need, with the
# thread sanitizer; nothing of the window. Optimised a little and with line
# tables only, as the address sanitizer's build: all a report needs, and the
# full debugging information of -g cost most of this build's time.
configure-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DKIEMURALA_TSAN=ON -DKIEMURALA_BENCHMARKS=OFF -DKIEMURALA_WINDOW_TESTS=OFF

# The fuzz targets of tests/fuzz/, with clang, libFuzzer and the sanitizers.
configure-fuzz: deps
	cmake -S tests/fuzz -B $(FUZZ_BUILD) -G "$(GENERATOR)" -DCMAKE_CXX_COMPILER=clang++

build: configure
	cmake --build $(BUILD) -j$(JOBS)

build-asan: configure-asan
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target headless_tests

build-tsan: configure-tsan
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target thread_tests

build-fuzz: configure-fuzz
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

run: build
	$(BUILD)/app/kiemurala

# Every build and every test, stage by stage, closed by a table of the stages' times.
test:
	@BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) TSAN_BUILD=$(TSAN_BUILD) FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) \
	  bash tools/test-stages.sh all

# The quick loop: the normal build and the tests that need no display server
# and no package (rules, widgets offscreen, records, threads).
check:
	@BUILD=$(BUILD) JOBS=$(JOBS) bash tools/test-stages.sh check

bench: build
	$(BUILD)/bench/kiemurala_bench
	$(BUILD)/bench/kiemurala_history_bench
	$(BUILD)/bench/ui/kiemurala_load_bench
	$(BUILD)/bench/kiemurala_records_bench
	$(BUILD)/bench/kiemurala_solve_bench

# `make install PREFIX=P` installs into P (by default /usr/local); `make package`
# packs the normal build's program as $(BUILD)/kiemurala_<version>_<arch>.deb,
# laid out as a distribution lays out its games: the program in games/.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	bash tools/build-package.sh . $(BUILD)

# Each fuzz target for FUZZ_SECONDS, growing its corpus in $(FUZZ_BUILD)/corpus/.
fuzz: build-fuzz
	@for fuzzer in $(FUZZ_BUILD)/*_fuzz; do \
	  [ -f "$$fuzzer" ] && [ -x "$$fuzzer" ] || continue; \
	  name=$$(basename "$$fuzzer" _fuzz); \
	  bash tests/fuzz/run_fuzzer.sh "$$fuzzer" tests/fuzz/corpus/$$name $(FUZZ_BUILD)/corpus/$$name $(FUZZ_SECONDS) || exit 1; \
	done

# Random keys, clicks and drags on the real window; a failure prints its seed.
monkey: build
	bash tests/window/monkey_test.sh $(BUILD)/app/kiemurala assets $(MONKEY_SEED) $(MONKEY_EVENTS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)

# Reads every translatable text of the sources into translations/kiemurala_en.ts
# (new texts come in unfinished; see docs/translations.md).
translations: configure
	cmake --build $(BUILD) --target update_translations
