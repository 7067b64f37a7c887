# Starts a private Xvfb for a window test and stops it on exit.
start_xvfb() {
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 50); do
                xdpyinfo >/dev/null 2>&1 && break
                sleep 0.1
            done
            xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
            trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
            return 0
        fi
    done
    fail "no free display number"
}

# Waits for the game's window and prints its id.
find_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^Baize" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
