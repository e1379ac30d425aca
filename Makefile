# The two set-up commands of the README: `make run` and `make test`. Besides them: `make bench`
# runs the benchmarks at full size, `make package` makes the Debian package, `make check` runs
# the build's own checks that CI runs (format, the layers kept by the build, a build of every
# source on its own with warnings as errors, the package installed into a temporary root and
# started from there).
#
# Three build trees, each of one build type: $(BUILD) the Debug build of the tests,
# $(RELEASE_BUILD) the optimised build with debug information that `make run`, `make bench` and
# `make package` use, $(CHECK_BUILD) the build of `make check`.
BUILD ?= build
RELEASE_BUILD ?= build-release
CHECK_BUILD ?= build-check
JOBS ?= $(shell nproc)
# The tests run one more at a time than there are processors: many of them wait (a program's end,
# a lock's timeout, a window system's answer) rather than compute, and a third test on two
# processors took the run from 291 s to 245 s.
TEST_JOBS ?= $(shell echo $$(($(JOBS) + 1)))
# Debug information in the tests' tree ($(BUILD)): off, since a test run has no debugger attached
# and it slows the build; DEBUG_INFO=ON brings it back for a debugging session.
DEBUG_INFO ?= OFF
# Extra arguments for CMake, for example CMAKE_ARGS=-DCMAKE_CXX_COMPILER=g++.
CMAKE_ARGS ?=

# Clang compiles this code in well under half of GCC's time and reads a precompiled header only
# as far as a source needs it. It is named when the caller names no compiler: CXX=g++ in the
# environment or -DCMAKE_CXX_COMPILER in CMAKE_ARGS choose another.
ifeq ($(origin CXX),default)
CLANGXX := $(shell command -v clang++ 2>/dev/null)
endif

# configure <tree> <build type> <more CMake arguments>: a new tree gets Ninja (far fewer processes
# per step than make) and the compiler; a tree configured before keeps its generator and compiler.
define configure
	@cmake -S . -B $(1) $$(test -f $(1)/CMakeCache.txt || echo -G Ninja $(if $(CLANGXX),-DCMAKE_CXX_COMPILER=$(CLANGXX))) \
		-DCMAKE_BUILD_TYPE=$(2) $(3) $(CMAKE_ARGS) >/dev/null
endef

.PHONY: run test bench build release program benchmarks package-contents package check format-check deps clean

deps:
	@tools/install-deps.sh

build: deps
	$(call configure,$(BUILD),Debug,-DVOZLOG_DEBUG_INFO=$(DEBUG_INFO))
	@cmake --build $(BUILD) -j$(JOBS)

release: deps
	$(call configure,$(RELEASE_BUILD),RelWithDebInfo)

# The program with its data and documents alone: `make run` builds nothing it does not start.
program: release
	@cmake --build $(RELEASE_BUILD) -j$(JOBS) --target vozlog_program

# The benchmarks and what they need (the program, which some start), none of the tests.
benchmarks: release
	@cmake --build $(RELEASE_BUILD) -j$(JOBS) --target vozlog_benchmarks

# What the package holds: the program, its data and documents, the desktop's files.
package-contents: release
	@cmake --build $(RELEASE_BUILD) -j$(JOBS) --target vozlog_package_contents

run: program
	$(RELEASE_BUILD)/bin/vozlog

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(TEST_JOBS)

# Every bench_* program of the optimised build at full size; each fails when it misses a target.
# All run, sharing the realistic databases they make (VOZLOG_BENCH_FIXTURES, made anew each run);
# the run ends with one table of every figure against its target (tools/bench-table.sh) and fails
# when any missed. Under a virtual X server when xvfb-run is installed (as a desktop start would
# run), else on the offscreen platform.
BENCH_WORK = $(RELEASE_BUILD)/bench-work
bench: benchmarks
	@rm -rf $(BENCH_WORK) && mkdir -p $(BENCH_WORK)/fixtures
	@failed=; for b in $(RELEASE_BUILD)/bin/bench_*; do \
		export VOZLOG_BENCH_FIXTURES=$(abspath $(BENCH_WORK))/fixtures VOZLOG_BENCH_TABLE=$(abspath $(BENCH_WORK))/table.tsv; \
		if command -v xvfb-run >/dev/null; then env -u QT_QPA_PLATFORM xvfb-run -a $$b || failed="$$failed $${b##*/}"; \
		else QT_QPA_PLATFORM=offscreen $$b || failed="$$failed $${b##*/}"; fi; \
	done; \
	rm -rf $(BENCH_WORK)/fixtures; \
	tools/bench-table.sh $(BENCH_WORK)/table.tsv; \
	if [ -n "$$failed" ]; then echo "benchmarks that failed:$$failed"; exit 1; fi

# vozlog_<version>_<arch>.deb in $(RELEASE_BUILD).
package: package-contents
	cd $(RELEASE_BUILD) && cpack -G DEB

format-check:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The layers kept by the build itself (tools/check-build-layers.sh: planted violations fail, a
# few seconds); then every source compiled on its own (no batches, no precompiled header, so a
# missing include shows), with warnings as errors, in an optimised build, whose libraries and
# sources the layer check reads (tools/check-layers.py: logic links and includes no windows,
# windows act through gui/Acting.h) and whose package is then checked.
check: deps format-check
	tools/check-build-layers.sh $(CHECK_BUILD)/layer-check
	$(call configure,$(CHECK_BUILD),RelWithDebInfo,-DVOZLOG_UNITY_BUILD=OFF -DVOZLOG_PRECOMPILED_HEADERS=OFF -DVOZLOG_WARNINGS_AS_ERRORS=ON)
	@cmake --build $(CHECK_BUILD) -j$(JOBS)
	cd $(CHECK_BUILD) && ctest -R '^layers$$' --output-on-failure
	cd $(CHECK_BUILD) && cpack -G DEB
	tools/check-package.sh $(CHECK_BUILD)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(CHECK_BUILD)
