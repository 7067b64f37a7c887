# The cue ball rolled into a corner pocket drops, is set back on the table
# with the pot sound, and play goes on.
. "$(dirname "$0")/lib.sh"

cp "$INPUTS/corner_pocket.txt" "$WORK/shot.txt"
printf '0.0166667 0 0 *120\n' >>"$WORK/shot.txt"
"$GAME" --no-settings --headless --size 160x120 --game 9 --data "$DATA" --input "$WORK/shot.txt" \
    --state "$WORK/s.json" || fail "the pocket shot"
expect_state "$WORK/s.json" 's["sounds"]["pot"] >= 1 and s["sounds"]["strike"] == 1' "no pot sound"
expect_state "$WORK/s.json" \
    'balls[0]["inPlay"] == 1 and balls[0]["falling"] == 0 and balls[0]["speed"] == 0 and abs(balls[0]["position"][2]) < 1e-6 and balls[0]["position"][0] < 0' \
    "the cue ball was not set back on the table"
echo "pocket: ok"
