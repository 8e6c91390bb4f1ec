# `make run` builds and starts the game; `make test` builds everything and runs every test.
# Both first install the Debian packages of debian-packages.txt that are missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build build-asan run test test-asan bench clean install package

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

run: build
	$(BUILD)/ui/kiemurala

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -L 'rules|widgets'

bench: build
	$(BUILD)/bench/kiemurala_bench
	$(BUILD)/bench/kiemurala_history_bench

# `make install PREFIX=P` installs into P (by default /usr/local); `make package`
# builds $(BUILD)/kiemurala_<version>_<arch>.deb.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
