# A recorded session replays to bit-identical ball state.
. "$(dirname "$0")/lib.sh"

"$GAME" --no-settings --headless --size 160x120 --game 15 --data "$DATA" --input "$INPUTS/break60.txt" \
    --frames 150 --record "$WORK/rec.txt" --state "$WORK/a.json" || fail "recording run"
"$GAME" --no-settings --headless --size 160x120 --game 15 --data "$DATA" --input "$WORK/rec.txt" \
    --state "$WORK/b.json" || fail "replay run"
cmp "$WORK/a.json" "$WORK/b.json" || fail "the replay differs from the recording"
expect_state "$WORK/a.json" 's["frame"] == 150 and s["tableAtRest"] == 0' "a shot in progress was compared"
echo "replay: ok"
