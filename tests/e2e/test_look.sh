# Both looks: the ball shadow sits on any cloth without a ring of another
# cloth's colour, and the camera at its highest sees the far cushion past
# the lamp.
. "$(dirname "$0")/lib.sh"

printf '0.016 0 0 +C\n0.016 0 0 *2\n' >"$WORK/red.txt"
for look in classic enhanced; do
    "$GAME" --headless --size 320x240 --look $look --game 9 --data "$DATA" \
        --input "$WORK/red.txt" --screenshot "$WORK/ring-$look.png" || fail "$look look"
    probe ring "$WORK/ring-$look.png" || fail "shadow ring, $look look"
    "$GAME" --headless --size 320x240 --look $look --game 9 --data "$DATA" \
        --input "$INPUTS/camera_highest.txt" --screenshot "$WORK/high-$look.png" || fail "$look look"
    probe far "$WORK/high-$look.png" || fail "camera at its highest, $look look"
done
"$GAME" --headless --look sepia --data "$DATA" --frames 1 2>"$WORK/err.txt" && fail "bad --look accepted"
grep -q "look needs classic or enhanced" "$WORK/err.txt" || fail "no message for a bad --look"
echo "look: ok"
