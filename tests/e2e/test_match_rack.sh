# A short nine-ball rack between two players to its end, through the frame
# loop: Ann misses everything, Bob takes ball in hand, moves the cue ball in
# line with the 8 and the 9, places it with Enter and pots the 9 off the 8.
. "$(dirname "$0")/lib.sh"
run() {
    "$GAME" --no-settings --headless --size 160x120 --draw-last --game 9 --data "$DATA" "$@"
}
run --players human:Ann,human:Bob --race 1 --frames 2 --state "$WORK/base.json" || fail "rack"
# Only the 8 and the 9 left, on a line toward the top left corner pocket.
python3 - "$WORK" <<'PY'
import json, sys
w = sys.argv[1]
s = json.load(open(w + "/base.json"))
y = s["balls"][0]["position"][1]
for k, b in enumerate(s["balls"]):
    b["inPlay"] = int(k in (0, 8, 9))
for k, (x, z) in {0: (-0.5, 0.0), 8: (0.5, 0.46), 9: (0.7, 0.46)}.items():
    s["balls"][k]["position"] = [x, y, z]
s["match"].update(ballOn=8, shotInRack=6, choices=0, last=None)
json.dump(s, open(w + "/short.json", "w"))
PY
printf '0.0166667 0 0 *5\n0.0166667 0 -3 +S\n0.0166667 0 -3 *15\n0.0166667 0 0 -S\n0.0166667 0 0 *500\n' \
    > "$WORK/ann.txt"
run --load "$WORK/short.json" --input "$WORK/ann.txt" --state "$WORK/ann.json" || fail "Ann's shot"
python3 - "$WORK/ann.json" <<'PY' || fail "after Ann's miss"
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["last"]["foul"] is True and m["last"]["shooter"] == 0, m
assert "hit no ball" in m["last"]["reason"] and "Ball in hand for Bob" in m["last"]["reason"], m
assert m["turn"] == 1 and m["ballInHand"] == "anywhere" and m["winner"] is None, m
assert m["scoreboard"].startswith("Ann 0 | >Bob 0"), m["scoreboard"]
PY

# The camera looks down +x: a count of x moves the ball 0.002 toward -z, one
# of y 0.002 toward -x.
python3 - "$WORK" <<'PY'
import json, sys
w = sys.argv[1]
x, _, z = json.load(open(w + "/ann.json"))["balls"][0]["position"]
dx, dy, n = round((z - 0.46) / 0.002), round((x - 0.2) / 0.002), 20
lines = ["0.0166667 0 0 +D"] + ["0.0166667 %d %d" % (int(dx / n), int(dy / n))] * n
lines += ["0.0166667 %d %d" % (dx - n * int(dx / n), dy - n * int(dy / n)),
          "0.0166667 0 0 +Return", "0.0166667 0 0 -Return -D", "0.0166667 0 0 *5"]
open(w + "/place.txt", "w").write("\n".join(lines) + "\n")
strike = ["0.0166667 0 -30 +S", "0.0166667 0 0 -S", "0.0166667 0 0 *900"]
open(w + "/bob.txt", "w").write("\n".join(lines + strike) + "\n")
PY
run --load "$WORK/ann.json" --input "$WORK/place.txt" --state "$WORK/placed.json" \
    || fail "Bob's ball in hand"
run --load "$WORK/ann.json" --input "$WORK/bob.txt" --state "$WORK/bob.json" \
    --screenshot "$WORK/bob.png" || fail "Bob's shot"
python3 - "$WORK/placed.json" "$WORK/bob.json" <<'PY' || fail "after Bob's shot"
import json, sys
placed, s = (json.load(open(p)) for p in sys.argv[1:])
x, _, z = placed["balls"][0]["position"]
assert abs(x - 0.2) < 0.003 and abs(z - 0.46) < 0.003, ("cue ball not where Bob put it", x, z)
assert placed["match"]["ballInHand"] == "anywhere" and placed["sounds"]["strike"] == 0, placed["match"]
m = s["match"]
assert m["last"] == {"shooter": 1, "foul": False, "points": 0,
                     "reason": "The 9 went in off the 8: Bob wins the rack."}, m["last"]
assert m["racksWon"] == [0, 1] and m["winner"] == 1, m
assert m["scoreboard"] == "Ann 0 | Bob 1 | race to 1", m["scoreboard"]
assert not s["balls"][9]["inPlay"] and s["balls"][8]["inPlay"], "the 9 is not the ball that went in"
PY

# Pushed hard toward the left cushion, the cue ball stops with its whole
# ball on the bed, at the cushion's nose (table 0: z 0.495, the cloth at 0.8).
printf '0.0166667 0 0 +D\n0.0166667 -40 0 *20\n0.0166667 0 0 -D\n' > "$WORK/rail.txt"
run --load "$WORK/ann.json" --input "$WORK/rail.txt" --state "$WORK/rail.json" || fail "to the rail"
python3 - "$WORK/rail.json" <<'PY' || fail "the cue ball in hand at the cushion"
import json, sys
x, y, z = json.load(open(sys.argv[1]))["balls"][0]["position"]
edge = 0.495 - (y - 0.8)
assert edge - 0.002 < z <= edge + 1e-6, (z, edge)
PY
# The pad: a tap of d-pad down picks the cue ball up, the left stick moves it,
# Start puts it down, and the stick turns the camera again. The state file is
# named relative to where the game starts, and the recording names it.
printf 'lx=0 *3\n+down\n-down\nlx=1 *20\nlx=0 *2\n+start\n-start\nlx=1 *20\nlx=0 *2\n' \
    > "$WORK/hand_pad.txt"
(cd "$WORK" && run --load ann.json --dt 0.0166666675 --pad-script hand_pad.txt \
    --record "$WORK/hand_pad_rec.txt" --state "$WORK/hand_pad.json") || fail "the pad's ball in hand"
python3 - "$WORK/ann.json" "$WORK/hand_pad.json" <<'PY' || fail "the pad's ball in hand"
import json, math, sys
before, after = (json.load(open(p)) for p in sys.argv[1:])
moved = math.dist(before["balls"][0]["position"], after["balls"][0]["position"])
assert abs(moved - 0.08) < 0.003, ("the stick moved the cue ball in hand", moved)
turned = after["camera"]["yaw"] - before["camera"]["yaw"]
assert abs(turned - 2.0 / 3.0) < 0.02, ("after Start the stick turns the camera", turned)
assert after["match"]["ballInHand"] == "anywhere" and after["sounds"]["strike"] == 0, after["match"]
PY
run --input "$WORK/hand_pad_rec.txt" --state "$WORK/hand_pad_replay.json" \
    || fail "the pad's ball in hand replayed"
cmp "$WORK/hand_pad.json" "$WORK/hand_pad_replay.json" || fail "the pad's ball in hand replays differently"
echo "match rack: ok"
