# The settings dialog under Xvfb: Escape quits before any game window, Enter
# plays fifteen-ball full screen.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

# Escape in the dialog: exit 0, no game ran.
"$GAME" --no-settings --data "$DATA" --state "$WORK/quit.json" 2>"$WORK/err1.txt" &
pid=$!
# In two full test runs on a loaded machine a dialog of this script never
# showed, with nothing on stderr; until that is found, say what was seen and
# start the game once more.
dialog=$(find_window Settings) || {
    echo "no dialog after the first wait: $(window_report $pid) $(cat "$WORK/err1.txt")" >&2
    kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
    "$GAME" --no-settings --data "$DATA" --state "$WORK/quit.json" 2>"$WORK/err1.txt" &
    pid=$!
    dialog=$(find_window Settings) || {
        report=$(window_report $pid); kill $pid 2>/dev/null || true
        fail "no dialog to quit: $report $(cat "$WORK/err1.txt")"
    }
}
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
if [ -n "${BAIZE_SHOTS:-}" ]; then
    xwd -silent -root | convert xwd:- "$BAIZE_SHOTS/dialog.png" 2>/dev/null || true
fi
key_closing "$dialog" Escape
wait_exit $pid || fail "Escape did not close the dialog"
wait $pid || fail "exit status $? after Escape in the dialog"
[ ! -e "$WORK/quit.json" ] || fail "a game ran after Quit"
grep -q "Audio Media" "$WORK/err1.txt" && fail "sound started before Quit"

# Enter: Play with the defaults, full screen in the current mode, fifteen-ball.
"$GAME" --no-settings --data "$DATA" --state "$WORK/play.json" --record "$WORK/rec.txt" 2>"$WORK/err2.txt" &
pid=$!
dialog=$(find_window Settings) || { report=$(window_report $pid); kill $pid 2>/dev/null || true; fail "no dialog to play: $report $(cat "$WORK/err2.txt")"; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
key_closing "$dialog" Return
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no game window after Enter: $(cat "$WORK/err2.txt")"; }
wait_size "$win" 1280 1024 || { kill $pid 2>/dev/null || true; fail "not full screen: ${WIDTH}x$HEIGHT"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec.txt" 5 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err2.txt")"; }
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after Escape in the game"
expect_state "$WORK/play.json" 's["gameType"] == 15 and s["frame"] > 0' "fifteen-ball was played"

# The keyboard alone: Shift+Tab from Play reaches Snooker, Space chooses it;
# Tab Tab reaches Instructions, Space shows them in the dialog's window, which
# grows to the text, and Escape closes them; Enter then plays snooker.
"$GAME" --data "$DATA" --state "$WORK/keys.json" --record "$WORK/rec3.txt" 2>"$WORK/err3.txt" &
pid=$!
dialog=$(find_window Settings) || { report=$(window_report $pid); kill $pid 2>/dev/null || true; fail "no dialog for the keyboard: $report $(cat "$WORK/err3.txt")"; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$dialog")"
small_width=$WIDTH
small_height=$HEIGHT
xdotool key --window "$dialog" shift+Tab space Tab Tab Tab space
grown=0
for _ in $(seq 1200); do
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    [ "$HEIGHT" -gt "$small_height" ] && { grown=1; break; }
    sleep 0.1
done
[ $grown -eq 1 ] || { kill $pid 2>/dev/null || true; fail "the instructions did not show"; }
[ "$HEIGHT" -le 1024 ] || { kill $pid 2>/dev/null || true; fail "the instructions are taller than the screen"; }
key_closing "$dialog" Escape
wait_size "$dialog" "$small_width" "$small_height" || { kill $pid 2>/dev/null || true; fail "Escape did not close the instructions"; }
key_closing "$dialog" Return
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no game window after Enter: $(cat "$WORK/err3.txt")"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec3.txt" 3 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err3.txt")"; }
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after the keyboard-only dialog"
expect_state "$WORK/keys.json" 's["gameType"] == 21' "Space chose snooker"
echo "dialog: ok"
