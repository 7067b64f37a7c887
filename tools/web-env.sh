# Sourced by the web build's scripts. Debian's emscripten runs its helpers
# with the system node and python; a node from elsewhere does not look in
# Debian's module folder, so point it there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3
# Emscripten builds its system libraries once into this cache.
export EM_CACHE=${EM_CACHE:-$HOME/.cache/baize-emscripten}
if [ ! -d "$EM_CACHE" ]; then
    mkdir -p "$EM_CACHE"
    cp -r /usr/share/emscripten/cache/. "$EM_CACHE"/
fi
