# A virtual gamepad plays: it turns the camera, changes the table, strokes
# and raises the cue, through the same keys and mouse counts a player's mouse
# and keyboard give, so its recording replays without it.
. "$(dirname "$0")/lib.sh"
PADS=$SRC/tests/e2e/pads

"$GAME" --headless --size 160x120 --dt 0.0166666675 --data "$DATA" --game 15 \
    --pad-script "$PADS/play.txt" --record "$WORK/rec.txt" --state "$WORK/pad.json" \
    || fail "pad run"
start_yaw=$(python3 - "$DATA/tables/table1.txt" <<'PY'
import sys
t = open(sys.argv[1]).read().split()
print(t[2 + int(t[0]) + 4])
PY
)
expect_state "$WORK/pad.json" 's["frame"] == 1004 and s["tableIndex"] == 1' "Y changed the table"
expect_state "$WORK/pad.json" "abs(s['camera']['yaw'] - ($start_yaw + 1.0)) < 0.02" \
    "the left stick turned the camera by 1 radian"
expect_state "$WORK/pad.json" 'abs(s["cueElevation"] - 0.6) < 0.02' "RB raised the cue from 0.1 to 0.6"
cue_start=$(head -n 1 "$DATA/15game.txt" | tr -d ' \r')
expect_state "$WORK/pad.json" "s['sounds']['strike'] == 1 and s['tableAtRest'] == 1 and math.dist(($cue_start), (balls[0]['position'][0], balls[0]['position'][2])) > 0.1" \
    "the trigger and right stick struck the cue ball, and the balls stopped"
grep -q "+S" "$WORK/rec.txt" && grep -q "+A" "$WORK/rec.txt" && grep -q "+T" "$WORK/rec.txt" \
    || fail "the pad's keys are not in the recording: $(cat "$WORK/rec.txt")"

"$GAME" --headless --size 160x120 --data "$DATA" --game 15 --input "$WORK/rec.txt" \
    --state "$WORK/replay.json" || fail "replay run"
cmp "$WORK/pad.json" "$WORK/replay.json" || fail "the recording of the pad session replays differently"

"$GAME" --headless --size 160x120 --dt 0.0166666675 --data "$DATA" --game 15 \
    --pad-script "$PADS/hotplug.txt" --record "$WORK/hot.txt" --state "$WORK/hot.json" \
    || fail "hot-plug run"
expect_state "$WORK/hot.json" 's["gameType"] == 9 and s["frame"] == 14' \
    "the pad plugged in again racked nine-ball, and Back quit"
python3 - "$WORK/hot.txt" <<'PY' || fail "S was not let go when the pad went: $(cat "$WORK/hot.txt")"
import sys
keys = [w for line in open(sys.argv[1]) if not line.startswith("#") for w in line.split()[3:]]
assert keys == ["+S", "-S", "+F2", "-F2", "+Escape"], keys
PY

if "$GAME" --headless --data "$DATA" --pad-script "$PADS/missing.txt" 2>"$WORK/err.txt"; then
    fail "a missing pad script was accepted"
fi
printf 'lx=2\n' >"$WORK/bad.txt"
if "$GAME" --headless --data "$DATA" --pad-script "$WORK/bad.txt" 2>"$WORK/err.txt"; then
    fail "an axis out of range was accepted"
fi
grep -q "bad.txt:1: axis value out of range" "$WORK/err.txt" || fail "bad axis: $(cat "$WORK/err.txt")"
echo "gamepad: ok"
