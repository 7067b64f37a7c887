# The settings dialog under Xvfb: Escape quits before any game window, Enter
# plays fifteen-ball full screen.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

# Waits until dialog $1 has the input focus and shows a drawn frame (not one
# colour): keys sent before then are lost on a busy machine.
wait_dialog_ready() {
    for _ in $(seq 1200); do
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
        if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] &&
            xwd -silent -id "$1" 2>/dev/null | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
header = struct.unpack(">25I", data[:100])
pixels = data[header[0] + 12 * header[19]:]
sys.exit(0 if len(set(pixels[i:i + 4] for i in range(0, len(pixels), 4))) > 1 else 1)'; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses $2 in dialog $1 until the dialog has gone (or game $3 ended): a
# key that closes it and is lost under load is pressed again. Keys go
# through XTEST to the focused window, as a keyboard's do.
close_dialog() {
    for _ in $(seq 40); do
        xwininfo -id "$1" >/dev/null 2>&1 || return 0
        kill -0 "$3" 2>/dev/null || return 0
        wait_dialog_ready "$1" || return 1
        xdotool key "$2" 2>/dev/null || true
        for _ in $(seq 50); do
            xwininfo -id "$1" >/dev/null 2>&1 || return 0
            sleep 0.1
        done
    done
    return 1
}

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
wait_dialog_ready "$dialog" || { kill $pid 2>/dev/null || true; fail "the dialog never drew with the focus"; }
if [ -n "${BAIZE_SHOTS:-}" ]; then
    xwd -silent -root | convert xwd:- "$BAIZE_SHOTS/dialog.png" 2>/dev/null || true
fi
close_dialog "$dialog" Escape $pid || { kill $pid 2>/dev/null || true; fail "Escape did not close the dialog"; }
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after Escape in the dialog"
[ ! -e "$WORK/quit.json" ] || fail "a game ran after Quit"
grep -q "Audio Media" "$WORK/err1.txt" && fail "sound started before Quit"

# Enter: Play with the defaults, full screen in the current mode, fifteen-ball.
"$GAME" --no-settings --data "$DATA" --state "$WORK/play.json" --record "$WORK/rec.txt" 2>"$WORK/err2.txt" &
pid=$!
dialog=$(find_window Settings) || {
    report=$(window_report $pid); kill $pid 2>/dev/null || true
    status=0; wait $pid || status=$?
    fail "no dialog to play (exit status $status): $report $(cat "$WORK/err2.txt")"
}
wait_dialog_ready "$dialog" || { kill $pid 2>/dev/null || true; fail "the dialog never drew with the focus"; }
close_dialog "$dialog" Return $pid || { kill $pid 2>/dev/null || true; fail "Enter did not close the dialog"; }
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
wait_dialog_ready "$dialog" || { kill $pid 2>/dev/null || true; fail "the dialog never drew with the focus"; }
eval "$(xdotool getwindowgeometry --shell "$dialog")"
small_width=$WIDTH
small_height=$HEIGHT
xdotool key shift+Tab space Tab Tab Tab space
grown=0
for _ in $(seq 1200); do
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    [ "$HEIGHT" -gt "$small_height" ] && { grown=1; break; }
    sleep 0.1
done
[ $grown -eq 1 ] || { kill $pid 2>/dev/null || true; fail "the instructions did not show"; }
[ "$HEIGHT" -le 1024 ] || { kill $pid 2>/dev/null || true; fail "the instructions are taller than the screen"; }
xdotool key Escape
wait_size "$dialog" "$small_width" "$small_height" || { kill $pid 2>/dev/null || true; fail "Escape did not close the instructions"; }
close_dialog "$dialog" Return $pid || { kill $pid 2>/dev/null || true; fail "Enter did not close the dialog"; }
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no game window after Enter: $(cat "$WORK/err3.txt")"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec3.txt" 3 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err3.txt")"; }
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after the keyboard-only dialog"
expect_state "$WORK/keys.json" 's["gameType"] == 21' "Space chose snooker"

# Nine Tabs from Play reach "Match", Space chooses it, Enter plays: a match of
# two people to three racks, as --players human,human would give.
"$GAME" --no-settings --data "$DATA" --state "$WORK/match.json" --record "$WORK/rec4.txt" \
    2>"$WORK/err4.txt" &
pid=$!
dialog=$(find_window Settings) || { report=$(window_report $pid); kill $pid 2>/dev/null || true; fail "no dialog for the match: $report $(cat "$WORK/err4.txt")"; }
wait_dialog_ready "$dialog" || { kill $pid 2>/dev/null || true; fail "the dialog never drew with the focus"; }
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab space
close_dialog "$dialog" Return $pid || { kill $pid 2>/dev/null || true; fail "Enter did not close the dialog"; }
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no game window after Enter: $(cat "$WORK/err4.txt")"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_frames "$WORK/rec4.txt" 3 || { kill $pid 2>/dev/null || true; fail "no frames ran: $(cat "$WORK/err4.txt")"; }
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the game"
wait $pid || fail "exit status $? after the match dialog"
expect_state "$WORK/match.json" 's["match"]["players"] == ["Player 1", "Player 2"] and s["match"]["raceTo"] == 3' \
    "the dialog's Match did not start a match"
echo "dialog: ok"
