#!/bin/sh
# Builds the libFuzzer targets with clang in <source>/build-fuzz and runs each
# for a bounded time, seeded from the test fixtures. Fails when a target
# finds a crash, a leak of its checks or a hang; the input that did it is
# kept in build-fuzz/artifacts/.
# Arguments: game binary, data directory, source directory (only the last
# is used). Each run has a fixed seed and a fixed number of inputs, so a
# passing tree keeps passing; the time limit only caps a slow machine.
# BAIZE_FUZZ_SECONDS overrides that limit, BAIZE_FUZZ_RUNS the inputs.
set -u
source_dir=$(cd "${3:?usage: test_fuzz.sh GAME DATA SOURCE}" && pwd)
build=$source_dir/build-fuzz
seconds=${BAIZE_FUZZ_SECONDS:-30}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "test_fuzz: clang++ is needed for libFuzzer" >&2
    exit 1
fi
generator=
if command -v ninja >/dev/null 2>&1; then
    generator="-G Ninja"
fi
# shellcheck disable=SC2086  # generator is one or two words on purpose
if ! CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" $generator \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_FUZZ=ON -DBAIZE_TESTS=OFF >"$build.log" 2>&1; then
    cat "$build.log" >&2
    echo "test_fuzz: configure failed" >&2
    exit 1
fi
if ! cmake --build "$build" --target baize_fuzz -j2 >"$build.log" 2>&1; then
    tail -40 "$build.log" >&2
    echo "test_fuzz: build failed" >&2
    exit 1
fi
rm -f "$build.log"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
status=0
found=0
for target in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    # About 20 seconds of inputs for each target on this kind of machine.
    case $name in
        fuzz_xfile) seeds=$source_dir/tests/fixtures/x; runs=400000 ;;
        fuzz_image) seeds=$source_dir/tests/fixtures/images; runs=1000000 ;;
        fuzz_script) seeds=$source_dir/tests/e2e/inputs; runs=100000 ;;
        *) seeds=$source_dir/tests/fixtures/${name#fuzz_}; runs=20000
           [ -d "$seeds" ] || seeds=$source_dir/tests/fixtures ;;
    esac
    runs=${BAIZE_FUZZ_RUNS:-$runs}
    # New inputs go to a scratch corpus; the fixtures stay untouched.
    mkdir "$work/$name"
    if "$target" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$build/artifacts/$name-" "$work/$name" "$seeds" \
            >"$work/$name.log" 2>&1; then
        echo "test_fuzz: $name: $(grep -o 'Done [0-9]* runs' "$work/$name.log"), no crash"
    else
        status=1
        tail -60 "$work/$name.log" >&2
        echo "test_fuzz: $name found a crash; see $build/artifacts/" >&2
    fi
done
if [ "$found" = 0 ]; then
    echo "test_fuzz: no fuzz targets were built" >&2
    exit 1
fi
exit $status
