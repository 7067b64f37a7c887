# The settings dialog under Xvfb: Escape quits before any game window, Enter
# plays fifteen-ball full screen.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        kill "$1"
        return 1
    fi
    return 0
}

# Escape in the dialog: exit 0, no game ran.
"$GAME" --no-settings --data "$DATA" --state "$WORK/quit.json" 2>"$WORK/err1.txt" &
pid=$!
dialog=$(find_window Settings) || { kill $pid; fail "no dialog: $(cat "$WORK/err1.txt")"; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
if [ -n "${BAIZE_SHOTS:-}" ]; then
    xwd -silent -root | convert xwd:- "$BAIZE_SHOTS/dialog.png" 2>/dev/null || true
fi
xdotool key --window "$dialog" Escape
wait_exit $pid || fail "Escape did not close the dialog"
wait $pid || fail "exit status $? after Escape in the dialog"
[ ! -e "$WORK/quit.json" ] || fail "a game ran after Quit"
grep -q "Audio Media" "$WORK/err1.txt" && fail "sound started before Quit"

# Enter: Play with the defaults, full screen in the current mode, fifteen-ball.
"$GAME" --no-settings --data "$DATA" --state "$WORK/play.json" --record "$WORK/rec.txt" 2>"$WORK/err2.txt" &
pid=$!
dialog=$(find_window Settings) || { kill $pid; fail "no dialog: $(cat "$WORK/err2.txt")"; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key --window "$dialog" Return
win=$(find_window) || { kill $pid; fail "no game window after Enter: $(cat "$WORK/err2.txt")"; }
wait_size "$win" 1280 1024 || { kill $pid; fail "not full screen: ${WIDTH}x$HEIGHT"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec.txt" 5 || { kill $pid; fail "no frames ran: $(cat "$WORK/err2.txt")"; }
xdotool key --window "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after Escape in the game"
expect_state "$WORK/play.json" 's["gameType"] == 15 and s["frame"] > 0' "fifteen-ball was played"
echo "dialog: ok"
