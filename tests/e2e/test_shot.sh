# A shot from the command line: the balls placed, the cue ball struck, the run
# ended at rest, and the state with velocities, spins and the shot's events,
# under both physics models; the full model's result does not hang on the
# frame time.
. "$(dirname "$0")/lib.sh"

printf '# a draw shot into the 3\n0 -0.6 0\n3 -0.2 0.0   # straight ahead\n' >"$WORK/place.txt"
for model in full classic; do
    for dt in 0.0166667 0.004; do
        "$GAME" --no-settings --headless --draw-last --size 160x120 --data "$DATA" --physics $model \
            --place "$WORK/place.txt" --shot "speed=2 angle=0 b=-0.4" --dt $dt \
            --state "$WORK/$model-$dt.json" || fail "the $model shot at $dt s"
        expect_state "$WORK/$model-$dt.json" \
            's["physics"] == "'$model'" and s["tableAtRest"] == 1 and all(not b["inPlay"] for k, b in enumerate(balls) if k not in (0, 3))' \
            "$model: not the placed balls at rest"
        expect_state "$WORK/$model-$dt.json" \
            'all(b["velocity"] == [0, 0, 0] and len(b["spin"]) == 3 for b in balls)' \
            "$model: no velocity or spin per ball"
        expect_state "$WORK/$model-$dt.json" \
            '[e["kind"] for e in s["events"]][:2] == ["strike", "ball"] and s["events"][1]["balls"][1]["ball"] == 3 and all(a["t"] <= b["t"] for a, b in zip(s["events"], s["events"][1:]))' \
            "$model: events not in time order from the strike"
    done
done
expect_state "$WORK/full-0.0166667.json" \
    'any(e["kind"] == "rolling" for e in s["events"]) and s["events"][-1]["kind"] == "stop" and balls[0]["position"][0] < s["events"][1]["balls"][0]["position"][0] - 0.1' \
    "full: the draw did not come back"
python3 - "$WORK/full-0.0166667.json" "$WORK/full-0.004.json" <<'PY' || fail "full: the frame time moved the balls"
import json, sys
a, b = (json.load(open(p))["balls"] for p in sys.argv[1:])
assert all(abs(p - q) < 1e-4 for x, y in zip(a, b) for p, q in zip(x["position"], y["position"]))
PY

# Faults in the placement name the file and line, and stop the run.
printf '0 -0.6 0\n3 -0.6 0.01\n' >"$WORK/bad.txt"
if "$GAME" --no-settings --headless --data "$DATA" --place "$WORK/bad.txt" 2>"$WORK/err.txt"; then
    fail "an overlapping placement was taken"
fi
grep -q "bad.txt:2: ball 3 overlaps ball 0 (line 1)" "$WORK/err.txt" || fail "no file and line: $(cat "$WORK/err.txt")"
"$GAME" --shot "speed=2 spin=1" 2>"$WORK/err.txt" && fail "a bad --shot was taken"
grep -q 'unknown item "spin' "$WORK/err.txt" || fail "no reason for the bad --shot: $(cat "$WORK/err.txt")"
echo "shot: ok"
