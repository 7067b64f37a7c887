# The browser build's test: builds the page (once; later runs rebuild only
# what changed) and drives it in headless chromium.
# Usage: run_browser_test.sh GAME DATA SOURCE BUILD_DIR
set -eu
game=$1
data=$2
src=$3
out=$4/web
deps=${BAIZE_WEB_DEPS:-$src/build-web-deps}
if ! command -v chromium >/dev/null 2>&1; then
    echo "SKIP: no chromium installed: the browser test needs it (sh tools/install-web-deps.sh --test DIR)"
    exit 77
fi
if ! command -v node >/dev/null 2>&1; then
    echo "SKIP: no node installed: the browser test is driven from it"
    exit 77
fi
if ! command -v emcc >/dev/null 2>&1; then
    echo "SKIP: no Emscripten installed: the browser build needs it (sh tools/install-web-deps.sh --test DIR)"
    exit 77
fi
if [ ! -f "$deps/node/node_modules/playwright-core/package.json" ]; then
    echo "SKIP: no playwright-core in $deps/node (sh tools/install-web-deps.sh --test $deps)"
    exit 77
fi
start=$(date +%s)
sh "$src/tools/build-web.sh" "$out" "$data" "$deps" >"$4/web-build.log" 2>&1 ||
    { tail -30 "$4/web-build.log"; echo "FAIL: the browser build failed"; exit 1; }
echo "browser build: $(($(date +%s) - start)) s"
exec node "$src/tests/web/browser_test.js" "$out" "$game" "$data" "$src" "$deps/node"
