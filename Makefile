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

.PHONY: deps build build-asan build-fuzz build-tsan run test test-asan bench fuzz monkey clean install package

deps:
	@missing="$$(tools/missing-packages.sh debian-packages.txt)"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKIEMURALA_SANITIZE=ON -DKIEMURALA_BENCHMARKS=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# The tests that cross threads (label `threads`) and what they need, with the
# thread sanitizer; nothing of the window.
build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIEMURALA_TSAN=ON -DKIEMURALA_BENCHMARKS=OFF -DKIEMURALA_WINDOW_TESTS=OFF
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target thread_tests

# The fuzz targets of tests/fuzz/, with clang, libFuzzer and the sanitizers.
build-fuzz: deps
	cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

run: build
	$(BUILD)/app/kiemurala

test: build build-asan build-fuzz build-tsan package
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -L 'rules|widgets|records|threads'
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j$(JOBS) -L threads
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/bench/kiemurala_bench
	$(BUILD)/bench/kiemurala_history_bench
	$(BUILD)/bench/ui/kiemurala_load_bench
	$(BUILD)/bench/kiemurala_records_bench
	$(BUILD)/bench/kiemurala_solve_bench

# `make install PREFIX=P` installs into P (by default /usr/local); `make package`
# builds $(BUILD)/kiemurala_<version>_<arch>.deb in a tree of its own, as a
# distribution would: Debian's hardening flags, no tests, the program in games/.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: deps
	bash tools/build-package.sh . $(BUILD)/package-build $(BUILD)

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
