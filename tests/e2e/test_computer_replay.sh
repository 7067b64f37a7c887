# A computer match recorded in a window, where the plan arrives whenever the
# worker finishes, replays to the same bytes headless and in a window; a
# recording without the plan marks (an older one) still replays headless.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb
match="--game 9 --players computer:5,computer:4 --race 1 --seed 5"
window() {
    "$GAME" --no-settings --windowed --size 160x120 --dt 0.1 --data "$DATA" "$@" 2>>"$WORK/err.txt"
}
headless() {
    "$GAME" --no-settings --headless --size 160x120 --draw-last --dt 0.1 --data "$DATA" "$@" \
        2>>"$WORK/err.txt"
}
window $match --frames 150 --record "$WORK/w.rec" --state "$WORK/recorded.json" \
    || fail "window match: $(cat "$WORK/err.txt")"
grep -q -- "--plans marked" "$WORK/w.rec" || fail "setup line: $(head -1 "$WORK/w.rec")"
[ "$(grep -c ' !plan$' "$WORK/w.rec")" -ge 1 ] || fail "no plan taken in 150 frames"
headless --input "$WORK/w.rec" --state "$WORK/headless.json" || fail "headless replay"
cmp "$WORK/recorded.json" "$WORK/headless.json" || fail "the headless replay differs"
window --input "$WORK/w.rec" --state "$WORK/window.json" || fail "window replay"
cmp "$WORK/recorded.json" "$WORK/window.json" || fail "the window replay differs"

headless $match --frames 150 --record "$WORK/h.rec" --state "$WORK/h.json" || fail "headless match"
sed -e 's/ --plans marked//' -e 's/ !plan$//' "$WORK/h.rec" >"$WORK/old.rec"
headless --input "$WORK/old.rec" --state "$WORK/old.json" || fail "unmarked replay"
cmp "$WORK/h.json" "$WORK/old.json" || fail "the unmarked recording replays differently"
echo "computer replay: ok"
