# Closing the window from outside ends the game as Escape does: status 0,
# with the state written.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

"$GAME" --windowed --game 9 --data "$DATA" --state "$WORK/s.json" --record "$WORK/rec.txt" \
    2>"$WORK/err.txt" &
pid=$!
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no window appeared: $(cat "$WORK/err.txt")"; }
wait_frames "$WORK/rec.txt" 3 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err.txt")"; }
xdotool windowclose "$win"
wait_exit $pid || { kill $pid 2>/dev/null || true; fail "closing the window did not end the game"; }
wait $pid || fail "exit status $? after the window was closed: $(cat "$WORK/err.txt")"
grep -q "X Error\|BadDrawable" "$WORK/err.txt" && fail "X error: $(cat "$WORK/err.txt")"
expect_state "$WORK/s.json" 's["frame"] > 0' "the state was written"
echo "window close: ok"
