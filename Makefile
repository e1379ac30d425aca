# The two set-up commands of the README: `make run` and `make test`; `make bench` runs the
# benchmarks at full size.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench build deps configure clean

deps:
	@tools/install-deps.sh

# Ninja, which starts far fewer processes per step than make: a build tree configured before
# keeps the generator it was made with.
configure: deps
	@cmake -S . -B $(BUILD) $$(test -f $(BUILD)/CMakeCache.txt || echo -G Ninja) -DCMAKE_BUILD_TYPE=Debug >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/vozlog

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# Every bench_* program at full size; each fails when it misses its target. Under a virtual X
# server when xvfb-run is installed (as a desktop start would run), else on the offscreen platform.
bench: build
	@for b in $(BUILD)/bin/bench_*; do \
		if command -v xvfb-run >/dev/null; then env -u QT_QPA_PLATFORM xvfb-run -a $$b || exit 1; \
		else QT_QPA_PLATFORM=offscreen $$b || exit 1; fi; \
	done

clean:
	rm -rf $(BUILD)
