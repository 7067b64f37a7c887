#!/bin/sh
# Builds the browser version into OUT (index.html, baize.js, baize.wasm,
# baize.data) from the game data a native build generated in DATA, with
# Emscripten and the libraries in DEPS (installed there on first use).
# Usage: build-web.sh OUT DATA DEPS
set -e
out=$(realpath -m "${1:?usage: build-web.sh OUT DATA DEPS}")
data=$(realpath -m "${2:?}")
deps=$(realpath -m "${3:?}")
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/install-web-deps.sh" "$deps"
. "$here/tools/web-env.sh"
if [ ! -f "$out/.cmake/build.ninja" ]; then
    emcmake cmake -S "$here" -B "$out/.cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_FIND_ROOT_PATH="$deps" -DCMAKE_PREFIX_PATH="$deps" \
        -DBAIZE_WEB_DATA="$data" -DBAIZE_WEB_OUT="$out" >/dev/null
fi
cmake --build "$out/.cmake" -j "$(nproc)"
echo "build-web: the page is in $out"
