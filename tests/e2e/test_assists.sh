# The assists from input files: the overlay reaches the screenshot without
# touching the game, R and U end where they should, F12 saves a picture.
. "$(dirname "$0")/lib.sh"
run() {
    "$GAME" --no-settings --headless --size 320x240 --game 15 --data "$DATA" "$@"
}

# The aim preview draws into the picture and changes nothing of the game.
sed 's/+P//' "$INPUTS/aim_preview.txt" > "$WORK/plain.txt"
run --input "$INPUTS/aim_preview.txt" --state "$WORK/p.json" --screenshot "$WORK/p.png" \
    || fail "preview run"
run --input "$WORK/plain.txt" --state "$WORK/n.json" --screenshot "$WORK/n.png" || fail "plain run"
cmp -s "$WORK/p.png" "$WORK/n.png" && fail "the preview is not in the screenshot"
cmp "$WORK/p.json" "$WORK/n.json" || fail "the preview changed the game"

# Replay after the break, then undo: the end of the shot, then the rack.
run --frames 2 --state "$WORK/rack.json" || fail "rack"
run --input "$INPUTS/break60.txt" --state "$WORK/shot.json" || fail "break"
{ cat "$INPUTS/break60.txt"; echo "0.0166667 0 0 +R"; echo "0.0166667 0 0 -R *1300"; } \
    > "$WORK/replay.txt"
run --input "$WORK/replay.txt" --state "$WORK/replayed.json" || fail "replay"
{ cat "$INPUTS/break60.txt"; echo "0.0166667 0 0 +U"; echo "0.0166667 0 0 -U *2"; } \
    > "$WORK/undo.txt"
run --input "$WORK/undo.txt" --state "$WORK/undone.json" || fail "undo"
python3 - "$WORK" <<'PY' || fail "replay or undo"
import json, sys
w = sys.argv[1]
load = lambda n: json.load(open(f"{w}/{n}.json"))
rack, shot, replayed, undone = load("rack"), load("shot"), load("replayed"), load("undone")
# Balls out of play keep drifting where nobody sees them, frame after
# frame; only the balls on the table are compared whole.
pose = lambda s: [(b["inPlay"], b["position"]) for b in s["balls"]]
table = lambda s: [b if b["inPlay"] else 0 for b in s["balls"]]
assert pose(shot) != pose(rack), "the break moved nothing"
assert table(replayed) == table(shot), "the replay did not end as the shot did"
assert replayed["sounds"] == shot["sounds"], "the replay made sounds count"
assert pose(undone) == pose(rack), "undo did not give back the rack"
assert undone["sounds"] == shot["sounds"], "undo made sounds count"
PY

# F12 saves into ~/Pictures when xdg-user-dir has no pictures folder.
mkdir -p "$WORK/home/Pictures"
printf '0.0166667 0 0 *2\n0.0166667 0 0 +F12\n0.0166667 0 0 -F12 *2\n' > "$WORK/f12.txt"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" run --input "$WORK/f12.txt" \
    || fail "F12 run"
set -- "$WORK"/home/Pictures/baize-*.png
[ -f "$1" ] || fail "F12 saved no picture"
head -c 8 "$1" | od -An -c | grep -q 'P   N   G' || fail "F12 saved no PNG"
echo "assists: ok"
