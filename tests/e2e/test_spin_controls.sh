# Full physics from the player's side: a session that sets the tip and the
# cue's pitch with keys replays exactly from its recording, and the replay
# key (R) plays the shot again with its spin, frame for frame.
. "$(dirname "$0")/lib.sh"

run() {
    "$GAME" --no-settings --headless --draw-last --size 160x120 --game 9 --data "$DATA" "$@" 2>>"$WORK/err.txt"
}

run --physics full --input "$INPUTS/spin_shot.txt" --record "$WORK/rec.txt" \
    --state "$WORK/a.json" || fail "recording run: $(cat "$WORK/err.txt")"
grep -q "+Right" "$WORK/rec.txt" && grep -q "+Down" "$WORK/rec.txt" \
    || fail "the tip's keys are not in the recording"
run --input "$WORK/rec.txt" --state "$WORK/b.json" || fail "replay run"
cmp "$WORK/a.json" "$WORK/b.json" || fail "the recording replays differently"
expect_state "$WORK/a.json" 's["tableAtRest"] == 1 and s["sounds"]["strike"] == 1' \
    "the shot was struck and ended"

# The strike is frame 35 (from 0); the rack ends at frame 1540, where R
# starts the replay, which steps the shot's frames again from the strike.
python3 - "$INPUTS/spin_shot.txt" "$WORK/replay.txt" <<'PY'
import sys
text = open(sys.argv[1]).read()
open(sys.argv[2], "w").write(text + "0.0166667 0 0 +R -R\n0.0166667 0 0 *300\n")
PY
for j in 0 40 200; do
    run --physics full --input "$INPUTS/spin_shot.txt" --frames $((36 + j)) \
        --state "$WORK/shot$j.json" || fail "shot run to frame $j"
    run --physics full --input "$WORK/replay.txt" --frames $((1541 + j)) \
        --state "$WORK/replay$j.json" || fail "replay run to frame $j"
    python3 - "$WORK/shot$j.json" "$WORK/replay$j.json" <<'PY' || fail "the replay's frame $j differs from the shot's"
import json, sys
a, b = (json.load(open(p))["balls"] for p in sys.argv[1:3])
assert a == b, (a[0], b[0])
PY
done
expect_state "$WORK/shot40.json" 's["tableAtRest"] == 0' "frames in the shot were compared"
echo "spin controls: ok"

# A pad turns the camera as far in the same time at 60 and at 120 frames a
# second (half a second at full deflection: about a radian), and with the
# left trigger held its stick moves the tip (E), not the camera.
run --physics full --frames 1 --state "$WORK/start.json" || fail "start run"
for fps in 60 120; do
    run --physics full --dt "$(python3 -c "print(1 / $fps)")" \
        --pad-script "$SRC/tests/e2e/pads/steady$fps.txt" --record "$WORK/pad$fps.txt" \
        --state "$WORK/pad$fps.json" || fail "pad run at $fps"
    grep -q "+E" "$WORK/pad$fps.txt" || fail "the left trigger did not hold E at $fps"
done
python3 - "$WORK/start.json" "$WORK/pad60.json" "$WORK/pad120.json" <<'PY' || fail "the pad's turn depends on the frame rate"
import json, sys
start, a, b = (json.load(open(p))["camera"]["yaw"] for p in sys.argv[1:4])
assert abs(a - b) < 0.01, (a, b)
assert abs((a - start) - 0.975) < 0.03, a - start
PY
echo "steady pad: ok"
