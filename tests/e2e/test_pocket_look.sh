# Both looks: from the lowest camera a corner pocket shows its lit liner
# beside the ball rolling into it, not a black block.
. "$(dirname "$0")/lib.sh"

for look in classic enhanced; do
    "$GAME" --headless --size 320x240 --look $look --game 9 --table 0 --data "$DATA" \
        --input "$INPUTS/corner_pocket_low.txt" --screenshot "$WORK/low-$look.png" || fail "$look look"
    probe mouth "$WORK/low-$look.png" || fail "corner pocket from the lowest camera, $look look"
done
echo "pocket look: ok"
