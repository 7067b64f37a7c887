#!/bin/sh
# Builds the browser version into OUT (index.html, baize.js, baize.wasm,
# baize.data): the game data from the native generator in NATIVE_BUILD, the
# program with Emscripten against the libraries in DEPS.
# Usage: build-web.sh OUT NATIVE_BUILD DEPS
set -e
out=$(realpath -m "${1:?usage: build-web.sh OUT NATIVE_BUILD DEPS}")
native=$(realpath -m "${2:?}")
deps=$(realpath -m "${3:?}")
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/install-web-deps.sh" "$deps"
. "$here/tools/web-env.sh"
cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" --target content
emcmake cmake -S "$here" -B "$out/.cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$deps" -DCMAKE_PREFIX_PATH="$deps" \
    -DBAIZE_WEB_DATA="$native/data" -DBAIZE_WEB_OUT="$out" >/dev/null
cmake --build "$out/.cmake" -j "$(nproc)"
echo "build-web: the page is in $out"
