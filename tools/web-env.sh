# Sourced by the web build's scripts. Debian's emscripten runs its helpers
# with the system node and python; a node from elsewhere does not look in
# Debian's module folder, so point it there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3
# Debian ships the system libraries prebuilt in its cache; only a user who
# cannot write there (the cache's lock file) needs a copy of their own.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE=$HOME/.cache/baize-emscripten
    if [ ! -d "$EM_CACHE" ]; then
        mkdir -p "$EM_CACHE"
        cp -r /usr/share/emscripten/cache/. "$EM_CACHE"/
    fi
fi
