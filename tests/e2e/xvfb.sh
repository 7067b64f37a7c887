# Starts a private Xvfb for a window test and stops it on exit. Waits are
# bounded generously (two minutes): a loaded machine under the sanitizers is
# slow, and each wait ends as soon as its event comes.
start_xvfb() {
    # SDL and the GL drivers want a private runtime directory.
    export XDG_RUNTIME_DIR="$WORK/xdg"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Xvfb picks a free display itself and writes its number when ready, so
    # tests running side by side never share or race for one. Without
    # -noreset it resets whenever its last client leaves (the readiness
    # check below, any xdotool call), and a game connecting during that
    # reset on a loaded machine is refused.
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
    for _ in $(seq 1200); do
        grep -q '^[0-9]' "$WORK/display" && break
        kill -0 $XVFB_PID 2>/dev/null || break
        sleep 0.1
    done
    grep -q '^[0-9]' "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$WORK/display")"
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not answer on $DISPLAY"
}

# Waits for a visible window whose title matches $1 (default: the game's
# main window) and prints its id.
find_window() {
    for _ in $(seq 1200); do
        id=$(xdotool search --onlyvisible --name "${1:-^Baize [0-9.]*$}" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until the game has run at least $2 frames, told by its recording $1.
wait_frames() {
    for _ in $(seq 1200); do
        if [ -f "$1" ] && [ "$(grep -c '^[0-9]' "$1")" -ge "$2" ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until window $1 is $2 x $3 pixels.
wait_size() {
    for _ in $(seq 1200); do
        eval "$(xdotool getwindowgeometry --shell "$1")"
        [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until process $1 has ended; kills it and fails after two minutes.
wait_exit() {
    for _ in $(seq 1200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill "$1"
    return 1
}

# Why a window did not appear: whether the game still runs, and what the
# screen holds.
window_report() {
    if kill -0 "$1" 2>/dev/null; then echo "the game still runs;"; else echo "the game has ended;"; fi
    xwininfo -root -children 2>&1 | sed -n '5,12p'
}

# Sends a key that closes its window: the window may be gone before the
# key's release is sent, which xdotool reports as an error.
key_closing() {
    xdotool key --window "$1" "$2" 2>/dev/null || true
}

# Waits for the message box "Baize" of game $1 and prints its id. SDL's X11
# box sets its title as UTF-8 only, which xdotool's name search misses.
find_message_box() {
    for _ in $(seq 1200); do
        box=$(xwininfo -root -tree | awk '/ "Baize": / {print $1; exit}')
        [ -n "$box" ] && { echo "$box"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Presses Return in message box $1 until game $2 has ended.
close_message_box() {
    for _ in $(seq 1200); do
        kill -0 "$2" 2>/dev/null || return 0
        xdotool key --window "$1" Return 2>/dev/null || true
        sleep 0.1
    done
    return 1
}
