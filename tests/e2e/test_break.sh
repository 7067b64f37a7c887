# A break in every game type, at 60 and at 500 frames per second: the rack
# spreads, no ball passes through another, none leaves the table's rectangle,
# and the table comes to rest. The breaks run without drawing (--draw-last),
# which leaves every ball where a drawn run leaves it: checked once below.
. "$(dirname "$0")/lib.sh"

for game in 9 15 snooker; do
    "$GAME" --no-settings --headless --size 160x120 --game $game --data "$DATA" --frames 2 \
        --state "$WORK/start-$game.json" || fail "start of $game"
    for rate in 60 500; do
        out="$WORK/break-$game-$rate.json"
        "$GAME" --no-settings --headless --size 160x120 --game $game --data "$DATA" --draw-last \
            --input "$INPUTS/break$rate.txt" --state "$out" || fail "break $game at $rate fps"
        python3 - "$WORK/start-$game.json" "$out" "$DATA/tables/table0.txt" "$game@$rate" <<'PY'
import json, math, re, sys
start = json.load(open(sys.argv[1]))["balls"]
end = json.load(open(sys.argv[2]))
label = sys.argv[4]
nums = [float(t) for t in re.findall(r"[-+]?\d*\.?\d+(?:[eE][-+]?\d+)?", open(sys.argv[3]).read())]
pockets = int(nums[0])
i = 2 + 2 * pockets
ex, ez = nums[i + 3], nums[i + 4]
diameter = 0.05715
problems = []
if end["tableAtRest"] != 1:
    problems.append("the table is not at rest")
inplay = [b for b in end["balls"] if b["inPlay"]]
moved = sum(1 for a, b in zip(start, end["balls"])
            if a["inPlay"] and math.dist(a["position"], b["position"]) > 0.01)
if moved < 4:
    problems.append("only %d balls moved" % moved)
for k, b in enumerate(end["balls"]):
    if b["inPlay"] and not b["falling"]:
        x, _, z = b["position"]
        if abs(x) > ex / 2 + 1e-4 or abs(z) > ez / 2 + 1e-4:
            problems.append("ball %d outside the rectangle at %s" % (k, b["position"]))
for j in range(len(end["balls"])):
    for k in range(j + 1, len(end["balls"])):
        a, b = end["balls"][j], end["balls"][k]
        if a["inPlay"] and b["inPlay"] and not a["falling"] and not b["falling"]:
            d = math.hypot(a["position"][0] - b["position"][0], a["position"][2] - b["position"][2])
            if d < diameter * 0.999:
                problems.append("balls %d and %d overlap (%.5f apart)" % (j, k, d))
if end["sounds"]["click"] < 3 or end["sounds"]["bounce"] < 1 or end["sounds"]["strike"] < 1:
    problems.append("sounds %s" % end["sounds"])
if problems:
    print("FAIL %s: %s" % (label, "; ".join(problems)), file=sys.stderr)
    sys.exit(1)
print("break %s: %d balls moved, sounds %s" % (label, moved, end["sounds"]))
PY
    done
done

# Drawing every frame changes no ball.
"$GAME" --headless --size 160x120 --game 9 --data "$DATA" --input "$INPUTS/break60.txt" \
    --state "$WORK/drawn.json" || fail "drawn break"
cmp "$WORK/drawn.json" "$WORK/break-9-60.json" || fail "--draw-last changed the balls"
echo "break: drawn and undrawn agree"

# A recording that ends with the player's Escape: the last frame run before
# the quit is the one drawn, and the same as the frame a drawn run ends on.
{ cat "$INPUTS/break60.txt"; printf '0.0166667 0 0 +Escape\n'; } >"$WORK/quit.txt"
for draw in --draw-last ""; do
    # shellcheck disable=SC2086
    "$GAME" --no-settings --headless --size 320x240 --game 9 --data "$DATA" $draw \
        --input "$WORK/quit.txt" --screenshot "$WORK/quit$draw.png" 2>"$WORK/err.txt" \
        || fail "a recording ending in Escape ($draw): $(cat "$WORK/err.txt")"
done
cmp "$WORK/quit--draw-last.png" "$WORK/quit.png" || fail "--draw-last drew another frame than the last"
echo "break: the last frame before a recorded quit is drawn"
