# A recorded session replays to bit-identical ball state.
. "$(dirname "$0")/lib.sh"

"$GAME" --no-settings --headless --size 160x120 --game 15 --data "$DATA" --input "$INPUTS/break60.txt" \
    --frames 150 --record "$WORK/rec.txt" --state "$WORK/a.json" || fail "recording run"
"$GAME" --no-settings --headless --size 160x120 --game 15 --data "$DATA" --input "$WORK/rec.txt" \
    --state "$WORK/b.json" || fail "replay run"
cmp "$WORK/a.json" "$WORK/b.json" || fail "the replay differs from the recording"
expect_state "$WORK/a.json" 's["frame"] == 150 and s["tableAtRest"] == 0' "a shot in progress was compared"
echo "replay: ok"

# The recording names its game and table: a replay without --game plays nine-ball.
"$GAME" --headless --size 160x120 --game 9 --table 1 --data "$DATA" \
    --input "$INPUTS/break60.txt" --frames 150 --record "$WORK/rec9.txt" \
    --state "$WORK/a9.json" || fail "nine-ball recording run"
head -1 "$WORK/rec9.txt" | grep -q '^# baize --game 9 --table 1 ' || fail "no setup line: $(head -1 "$WORK/rec9.txt")"
"$GAME" --headless --size 160x120 --data "$DATA" --input "$WORK/rec9.txt" \
    --state "$WORK/b9.json" || fail "nine-ball replay run"
cmp "$WORK/a9.json" "$WORK/b9.json" || fail "the replay without --game differs from the recording"
expect_state "$WORK/b9.json" 's["gameType"] == 9' "the replay played nine-ball"
echo "replay with its own setup: ok"
