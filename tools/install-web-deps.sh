#!/bin/sh
# The browser build's tools and libraries: Emscripten from Debian, and zlib,
# libpng and libjpeg-turbo built for WebAssembly from their Debian source
# packages (Emscripten's own ports download from elsewhere, which fails here).
# With --test, also what the browser test drives: Debian's chromium, and
# playwright-core from npm (which downloads no browser of its own).
# Usage: install-web-deps.sh [--test] PREFIX   (the libraries land in PREFIX;
# kept between runs, so only the first build pays for them)
set -e
packages="emscripten node-acorn dpkg-dev"
testing=0
if [ "$1" = --test ]; then
    testing=1
    packages="$packages chromium"
    shift
fi
prefix=$(realpath -m "${1:?usage: install-web-deps.sh [--test] PREFIX}")
here=$(cd "$(dirname "$0")" && pwd)
command -v npm >/dev/null || packages="$packages nodejs npm"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "install-web-deps: missing packages:$missing (run as root to install them)" >&2
        exit 1
    fi
    echo "install-web-deps: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends $missing
fi

playwright=1.49.1
if [ $testing = 1 ] && [ ! -f "$prefix/node/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$prefix/node"
    npm install --prefix "$prefix/node" --no-audit --no-fund --silent "playwright-core@$playwright"
fi

[ -f "$prefix/.done" ] && exit 0

. "$here/web-env.sh"
work="$prefix/src"
lists="$prefix/apt-lists"
mkdir -p "$work" "$lists/partial"
# A private source list: the source twins of the machine's own Debian
# sources, so the machine's apt set-up is left as it is. The security
# suite is left out: its newer sources are not always there to fetch.
parts="$prefix/apt-sources"
mkdir -p "$parts"
rm -f "$parts"/*
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk 'BEGIN { RS = ""; ORS = "\n\n" } !/Suites:[^\n]*-security/' "$f" |
        sed 's/^Types:.*/Types: deb-src/' > "$parts/$(basename "$f")"
done
: > "$prefix/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n '/-security/!s/^deb /deb-src /p' /etc/apt/sources.list > "$prefix/sources.list"
fi
apt_src="-o Dir::Etc::SourceList=$prefix/sources.list -o Dir::Etc::SourceParts=$parts -o Dir::State::Lists=$lists"
# shellcheck disable=SC2086
apt-get -q $apt_src update
# The versions Debian bookworm ships, checked against the archive's signatures.
cd "$work"
rm -rf ./*/
# shellcheck disable=SC2086
apt-get -q $apt_src source --download-only zlib=1:1.2.13.dfsg-1 libpng1.6 libjpeg-turbo
for dsc in *.dsc; do
    dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1
done

build() {  # name source-dir cmake-options...
    name=$1; src=$2; shift 2
    emcmake cmake -Wno-dev -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null 2>&1
    cmake --build "$work/build-$name" -j "$(nproc)" >/dev/null
    cmake --install "$work/build-$name" >/dev/null
}
# zlib's own CMake file wants a Windows resource Debian's copy leaves out.
zsrc=$(echo "$work"/zlib-*)
mkdir -p "$work/build-zlib" "$prefix/lib" "$prefix/include"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
         inftrees trees uncompr zutil; do
    emcc -O2 -DZ_HAVE_UNISTD_H -c "$zsrc/$c.c" -o "$work/build-zlib/$c.o"
done
emar rcs "$prefix/lib/libz.a" "$work"/build-zlib/*.o
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
build png "$work"/libpng1.6-*/ -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# Its type-size probe misreads wasm32 under CMake's emulator: give the sizes.
build jpeg "$work"/libjpeg-turbo-*/ -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
touch "$prefix/.done"
echo "install-web-deps: libraries ready in $prefix"
