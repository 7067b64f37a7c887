# A match left in the middle is saved at exit and offered at the next start:
# Enter goes on with it, Backspace forgets it; a won match is forgotten; a
# damaged save is warned of in one line and the game starts as usual.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"
start_xvfb
SAVE="$XDG_STATE_HOME/baize/match.json"

# Ann fouls: Bob to play with ball in hand (headless runs keep nothing).
printf '0.0166667 0 0 *5\n0.0166667 0 -3 +S\n0.0166667 0 -3 *15\n0.0166667 0 0 -S\n0.0166667 0 0 *500\n' \
    > "$WORK/foul.txt"
"$GAME" --no-settings --headless --size 160x120 --draw-last --game 9 --data "$DATA" \
    --players human:Ann,human:Bob --input "$WORK/foul.txt" --state "$WORK/start.json" \
    || fail "the foul"
[ -e "$SAVE" ] && fail "a headless run saved its match"

# play NAME [KEY] [options]: a windowed game until a few frames ran (and the
# key, when given, was taken), then its window is closed.
play() {
    name=$1 key=$2
    shift 2
    "$GAME" --windowed --game 9 --data "$DATA" --record "$WORK/$name.rec" \
        --state "$WORK/$name.json" "$@" 2>"$WORK/$name.err" &
    pid=$!
    win=$(find_window) || { kill $pid 2>/dev/null || true; fail "$name: no window: $(cat "$WORK/$name.err")"; }
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    wait_frames "$WORK/$name.rec" 3 || { kill $pid 2>/dev/null || true; fail "$name: no frames"; }
    if [ -n "$key" ]; then
        xdotool key --window "$win" "$key"
        taken=0
        for _ in $(seq 1200); do
            grep -qi "+$key" "$WORK/$name.rec" && { taken=1; break; }
            sleep 0.1
        done
        [ $taken = 1 ] || { kill $pid 2>/dev/null || true; fail "$name: $key never reached the game"; }
        wait_frames "$WORK/$name.rec" "$(($(grep -c '^[0-9]' "$WORK/$name.rec") + 2))" || true
    fi
    xdotool windowclose "$win"
    wait_exit $pid || fail "$name: closing the window did not end the game"
    wait $pid || fail "$name: exit status $?: $(cat "$WORK/$name.err")"
}

# Left in the middle: the window closed, the match kept as it stood.
play left "" --load "$WORK/start.json"
[ -f "$SAVE" ] || fail "the unfinished match was not saved"
python3 - "$WORK/start.json" "$SAVE" <<'PY' || fail "the saved match differs"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["match"] == b["match"], (a["match"], b["match"])
assert [x["position"] for x in a["balls"]] == [x["position"] for x in b["balls"]]
PY

# Offered at the next start, and Enter takes it up.
play resumed Return
python3 - "$WORK/start.json" "$WORK/resumed.json" <<'PY' || fail "the match did not go on"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert "match" in b, "no match after Enter"
assert b["match"] == a["match"], (a["match"], b["match"])
PY
[ -f "$SAVE" ] || fail "the match going on was not saved again"

# Backspace forgets it; the game goes on as practice.
play forgot BackSpace
[ -e "$SAVE" ] && fail "the declined match is still saved"
python3 -c 'import json,sys; assert "match" not in json.load(open(sys.argv[1]))' \
    "$WORK/forgot.json" || fail "a declined match was played"

# A won match is forgotten.
cp "$WORK/left.json" "$SAVE"
python3 - "$WORK/start.json" "$WORK/won.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["match"].update(winner=1, racksWon=[0, 3])
json.dump(s, open(sys.argv[2], "w"))
PY
play won-run "" --load "$WORK/won.json"
[ -e "$SAVE" ] && fail "a won match is still saved"

# A damaged save: one warning naming the file and the field, then a game.
python3 - "$WORK/start.json" "$SAVE" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["match"]["turn"] = 7
json.dump(s, open(sys.argv[2], "w"))
PY
play damaged ""
[ "$(grep -c "match.json" "$WORK/damaged.err")" = 1 ] || fail "no single warning: $(cat "$WORK/damaged.err")"
grep "match.json" "$WORK/damaged.err" | grep -q "match.turn" || fail "the field is not named: $(cat "$WORK/damaged.err")"
[ -f "$SAVE.damaged" ] && [ ! -e "$SAVE" ] || fail "the damaged save was not set aside"
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); assert "match" not in s and s["frame"] > 0' \
    "$WORK/damaged.json" || fail "the game did not start as usual"
echo "match save: ok"
