# A full-screen size the display cannot show (Xvfb offers only 1280 x 1024)
# is said once on stderr, and the game plays on in the mode it got.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb

"$GAME" --fullscreen=640x480 --game 9 --data "$DATA" --frames 5 --state "$WORK/s.json" \
    2>"$WORK/err.txt" || fail "exit status $?: $(cat "$WORK/err.txt")"
[ "$(grep -c "cannot show 640 x 480" "$WORK/err.txt")" -eq 1 ] \
    || fail "wanted the notice once: $(cat "$WORK/err.txt")"
expect_state "$WORK/s.json" 's["frame"] == 5' "the game played on"

"$GAME" --fullscreen --game 9 --data "$DATA" --frames 2 2>"$WORK/err2.txt" || fail "desktop mode"
grep -q "cannot show" "$WORK/err2.txt" && fail "a notice without cause: $(cat "$WORK/err2.txt")"
echo "full-screen notice: ok"
