# --check-data: silent on the shipped data, specific on broken copies.
. "$(dirname "$0")/lib.sh"

"$GAME" --no-settings --check-data --data "$DATA" >"$WORK/out.txt" 2>&1 || fail "shipped data: $(cat "$WORK/out.txt")"

# A cushion chain listed the wrong way round, and a pocket out of reach.
cp -r "$DATA" "$WORK/bad"
python3 - "$WORK/bad/tables/cush0.txt" "$WORK/bad/tables/table0.txt" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
# Chain 0: its count is on line 2, its points follow.
n = int(lines[1].rstrip(";"))
lines[2:2 + n] = reversed(lines[2:2 + n])
open(sys.argv[1], "w").write("\n".join(lines))
t = open(sys.argv[2]).read().split("\n")
t[3] = "0,0.9"
open(sys.argv[2], "w").write("\n".join(t))
PY
if "$GAME" --no-settings --check-data --data "$WORK/bad" >"$WORK/bad.txt" 2>&1; then
    fail "broken data passed the check"
fi
grep -q "tables/cush0.txt:[0-9]*:" "$WORK/bad.txt" || fail "the reversed chain is not reported: $(cat "$WORK/bad.txt")"
grep -q "tables/table0.txt:4:" "$WORK/bad.txt" || fail "the unreachable pocket is not reported: $(cat "$WORK/bad.txt")"

# A missing model.
cp -r "$DATA" "$WORK/nomodel"
rm "$WORK/nomodel/balls/5ball.x"
if "$GAME" --no-settings --check-data --data "$WORK/nomodel" >"$WORK/nomodel.txt" 2>&1; then
    fail "a missing model passed the check"
fi
grep -q "balls/5ball.x" "$WORK/nomodel.txt" || fail "the missing model is not named: $(cat "$WORK/nomodel.txt")"
echo "check-data: ok"

# One bad ball size: the size is named with its line, the touching balls
# only by a few examples and a count.
cp -r "$DATA" "$WORK/bigballs"
echo "0.5715" > "$WORK/bigballs/balls/balls.txt"
if "$GAME" --check-data --data "$WORK/bigballs" >"$WORK/big.txt" 2>&1; then
    fail "a ball size that makes every rack touch passed the check"
fi
grep -q "^balls/balls.txt:1: ball diameter 0.5715 is too large" "$WORK/big.txt" \
    || fail "the ball size is not named: $(cat "$WORK/big.txt")"
[ "$(wc -l < "$WORK/big.txt")" -le 20 ] || fail "too many lines: $(wc -l < "$WORK/big.txt")"
grep -q "more pairs of balls touch" "$WORK/big.txt" || fail "no count of the rest"
echo "check-data ball size: ok"
