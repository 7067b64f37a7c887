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
plans() {
    grep -c ' !plan$' "$1" 2>/dev/null || true
}
# Played until the computer has taken two plans, however long it thinks.
window $match --record "$WORK/w.rec" --state "$WORK/recorded.json" &
pid=$!
win=$(find_window) || { kill $pid 2>/dev/null || true; fail "no window: $(cat "$WORK/err.txt")"; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
for _ in $(seq 1200); do
    [ "$(plans "$WORK/w.rec")" -ge 2 ] && break
    sleep 0.1
done
key_closing "$win" Escape
wait_exit $pid || fail "Escape did not end the match"
wait $pid || fail "window match: $(cat "$WORK/err.txt")"
[ "$(plans "$WORK/w.rec")" -ge 2 ] || fail "fewer than two plans taken"
grep -q -- "--plans marked" "$WORK/w.rec" || fail "setup line: $(head -1 "$WORK/w.rec")"
headless --input "$WORK/w.rec" --state "$WORK/headless.json" || fail "headless replay"
cmp "$WORK/recorded.json" "$WORK/headless.json" || fail "the headless replay differs"
window --input "$WORK/w.rec" --state "$WORK/window.json" || fail "window replay"
cmp "$WORK/recorded.json" "$WORK/window.json" || fail "the window replay differs"

headless $match --frames 150 --record "$WORK/h.rec" --state "$WORK/h.json" || fail "headless match"
sed -e 's/ --plans marked//' -e 's/ !plan$//' "$WORK/h.rec" >"$WORK/old.rec"
headless --input "$WORK/old.rec" --state "$WORK/old.json" || fail "unmarked replay"
cmp "$WORK/h.json" "$WORK/old.json" || fail "the unmarked recording replays differently"
echo "computer replay: ok"
