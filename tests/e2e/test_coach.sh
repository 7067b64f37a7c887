# The coach from an input file: F5 puts its advice on the screen and moves
# no ball; F5 again turns the cue onto it; classic physics gets a refusal.
. "$(dirname "$0")/lib.sh"
run() {
    "$GAME" --no-settings --headless --size 400x300 --game 9 --data "$DATA" \
        --place "$INPUTS/coach_place.txt" "$@"
}
sed 's/+F5//; s/-F5//' "$INPUTS/coach.txt" > "$WORK/plain.txt"
cp "$INPUTS/coach.txt" "$WORK/ask.txt"
{ cat "$WORK/ask.txt"; printf '0.0166667 0 0 +F5\n0.0166667 0 0 -F5 *3\n'; } > "$WORK/take.txt"
for name in plain ask take; do
    run --physics full --input "$WORK/$name.txt" --screenshot "$WORK/$name.png" \
        --state "$WORK/$name.json" || fail "$name run"
done
run --physics classic --input "$WORK/ask.txt" --screenshot "$WORK/classic.png" \
    || fail "classic run"
plain=$(probe coach "$WORK/plain.png")
ask=$(probe coach "$WORK/ask.png")
take=$(probe coach "$WORK/take.png")
classic=$(probe coach "$WORK/classic.png")
[ "$ask" -gt $((plain + 40)) ] || fail "no advice drawn: $ask coach pixels against $plain"
[ "$take" -gt $((plain + 40)) ] || fail "the taken advice went away: $take against $plain"
[ "$classic" -le $((plain + 5)) ] || fail "advice under classic physics: $classic against $plain"
cmp -s "$WORK/ask.png" "$WORK/take.png" && fail "taking the advice did not turn the cue"
python3 - "$WORK" <<'PY' || fail "the coach moved a ball"
import json, sys
pose = lambda n: [(b["inPlay"], b["position"]) for b in json.load(open(f"{sys.argv[1]}/{n}.json"))["balls"]]
assert pose("ask") == pose("plain") == pose("take")
PY
echo "coach: ok"
