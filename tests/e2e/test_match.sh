# A two-player nine-ball match through the real frame loop: soft shots that
# reach no cushion are fouls; the ball in hand moves with D and the mouse;
# the third foul in a row loses the rack, and with a race to 1 the match.
. "$(dirname "$0")/lib.sh"
run() {
    "$GAME" --no-settings --headless --size 320x240 --game 9 --data "$DATA" "$@"
}
shot='0.0166667 0 0 *5
0.0166667 0 -3 +S
0.0166667 0 -3 *15
0.0166667 0 0 -S
0.0166667 0 0 *500'

# One soft shot: Ann fouls, Bob has ball in hand anywhere and moves it.
{ echo "$shot"; printf '0.0166667 0 0 +D\n0.0166667 30 0 *10\n0.0166667 0 0 -D\n'; } \
    > "$WORK/one.txt"
echo "$shot" > "$WORK/foul.txt"
run --players human:Ann,human:Bob --input "$WORK/foul.txt" --state "$WORK/foul.json" \
    || fail "foul run"
run --players human:Ann,human:Bob --input "$WORK/one.txt" --state "$WORK/one.json" \
    || fail "ball in hand run"
python3 - "$WORK/foul.json" "$WORK/one.json" <<'PY' || fail "after one foul"
import json, sys
foul, moved = (json.load(open(p)) for p in sys.argv[1:])
m = foul["match"]
assert m["rules"] == "nine-ball" and m["players"] == ["Ann", "Bob"], m
assert m["turn"] == 1 and m["ballInHand"] == "anywhere", m
assert m["foulsInRow"] == [1, 0] and m["winner"] is None, m
assert m["last"]["shooter"] == 0 and m["last"]["foul"] is True, m
assert "Ball in hand for Bob" in m["last"]["reason"], m
a, b = foul["balls"][0]["position"], moved["balls"][0]["position"]
assert abs(a[0] - b[0]) + abs(a[2] - b[2]) > 0.05, ("the cue ball in hand did not move", a, b)
assert foul["camera"] == moved["camera"], "the mouse turned the camera while D was held"
PY

# Five soft shots: Ann, Bob, Ann, Bob, Ann. Ann's third foul ends it.
for i in 1 2 3 4 5; do echo "$shot"; done > "$WORK/five.txt"
run --players human:Ann,human:Bob --race 1 --input "$WORK/five.txt" --state "$WORK/five.json" \
    --screenshot "$WORK/five.png" || fail "five shots"
python3 - "$WORK/five.json" <<'PY' || fail "after five fouls"
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["foulsInRow"] == [3, 2], m
assert m["racksWon"] == [0, 1] and m["winner"] == 1, m
assert "Third foul in a row: Ann loses the rack" in m["last"]["reason"], m
PY

# Practice, as before: no match in the state.
run --input "$WORK/foul.txt" --state "$WORK/practice.json" || fail "practice run"
python3 -c 'import json,sys; assert "match" not in json.load(open(sys.argv[1]))' \
    "$WORK/practice.json" || fail "practice wrote a match"

# Names are written as JSON strings, whatever they hold.
run --players 'human:A"n\n,human' --frames 2 --state "$WORK/names.json" || fail "names run"
python3 -c 'import json,sys; m=json.load(open(sys.argv[1]))["match"]; assert m["players"] == ["A\"n\\n", "Player 2"], m' \
    "$WORK/names.json" || fail "names in the state"

run --players robot --frames 1 2>"$WORK/err.txt" && fail "a bad player was taken"
grep -q -- "--players" "$WORK/err.txt" || fail "no message for a bad player"
run --race 0 --frames 1 2>/dev/null && fail "a race of 0 was taken"
echo "match: ok"
