# Quick start: `make play` builds and starts the game, `make test` runs every
# test. Both install the Debian packages they need first (as root).

BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: play test build deps bench screenshots fuzz clean

deps:
	@sh tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/baize $(ARGS)

# The tests run on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B $(TEST_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	./build-bench/tests/baize_bench
	./build-bench/baize --headless --bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench build-fuzz
