# The real window under Xvfb: its place and size, and Escape ending the game.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

"$GAME" --no-settings --windowed --game 15 --data "$DATA" --state "$WORK/s.json" --record "$WORK/rec.txt" \
    --screenshot "$WORK/window.png" \
    2>"$WORK/err.txt" &
pid=$!
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no window appeared: $(cat "$WORK/err.txt")"; }
geometry=$(xdotool getwindowgeometry --shell "$win")
eval "$geometry"
# Usable screen 1280 x 1024: placed at (128, 102), sized 1024 x 816.
[ "$X" -eq 128 ] && [ "$Y" -eq 102 ] && [ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 816 ] \
    || { kill $pid 2>/dev/null || true; fail "window at $X,$Y size ${WIDTH}x$HEIGHT"; }

# A desktop links the window to its menu entry by class, and shows its icon.
entry=$(dirname "$GAME")/packaging/org.baize.Baize.desktop
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wmclass" ] || { kill $pid 2>/dev/null || true; fail "the menu entry names no window class"; }
xprop -id "$win" WM_CLASS | grep -q "= \"$wmclass\", \"$wmclass\"$" \
    || { kill $pid 2>/dev/null || true; fail "window class $(xprop -id "$win" WM_CLASS), entry $wmclass"; }
xprop -id "$win" _NET_WM_ICON | grep -q "Icon (64 x 64)" \
    || { kill $pid 2>/dev/null || true; fail "no 64 x 64 icon: $(xprop -id "$win" _NET_WM_ICON | head -c 200)"; }

xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec.txt" 5 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err.txt")"; }
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after Escape"
expect_state "$WORK/s.json" 's["frame"] > 0' "frames ran while the window was active"
probe table "$WORK/window.png" || fail "the window's picture"
echo "window: ok"
