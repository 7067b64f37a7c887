# Both looks: the lamp's pool of light. The cloth is brightest in the middle
# and falls off towards the corner pockets; the room around the table is
# darker than the cloth under the lamp.
. "$(dirname "$0")/lib.sh"

for look in classic enhanced; do
    "$GAME" --headless --size 320x240 --look $look --game 9 --data "$DATA" \
        --input "$INPUTS/camera_highest.txt" --screenshot "$WORK/high-$look.png" || fail "$look look"
    probe pool "$WORK/high-$look.png" || fail "light pool, $look look"
    "$GAME" --headless --size 320x240 --look $look --game 9 --data "$DATA" \
        --frames 2 --screenshot "$WORK/start-$look.png" || fail "$look look"
    probe room "$WORK/start-$look.png" || fail "room against the lit cloth, $look look"
done
echo "light: ok"
