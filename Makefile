# make play  - install missing packages, build the release preset and run the game
# make test  - install missing packages, build and run the whole suite, plain and under asan,
#              and the tests that involve threads under tsan

.PHONY: play test deps build-release clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(JOBS)
# The test presets leave the job count to ctest, which takes it from here.
export CTEST_PARALLEL_LEVEL ?= $(JOBS)

deps:
	@bash scripts/install-deps

play: deps
	cmake --preset release
	cmake --build --preset release --target kisah
	./build/release/kisah

test: deps
	cmake --workflow --preset release-test
	cmake --workflow --preset asan-test
	cmake --workflow --preset tsan-test

clean:
	rm -rf build
