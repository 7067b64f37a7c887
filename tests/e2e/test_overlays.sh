# The styled overlays of the enhanced look: the help and the ball tray leave
# the rack in view, and a missing or broken font falls back with a warning.
. "$(dirname "$0")/lib.sh"
run() {
    "$GAME" --no-settings --headless --size 512x384 --game 9 --frames 3 "$@"
}
RACK="0.44 0.26 0.56 0.34"

run --data "$DATA" --look enhanced --screenshot "$WORK/plain.png" || fail "plain run"
run --data "$DATA" --look enhanced --assist help --screenshot "$WORK/help.png" 2>"$WORK/help.err" \
    || fail "help run"
[ -s "$WORK/help.err" ] && grep -q "font" "$WORK/help.err" && fail "the shipped font: $(cat "$WORK/help.err")"
probe changed "$WORK/plain.png" "$WORK/help.png" $RACK 0 0 || fail "the help covers the rack"
probe changed "$WORK/plain.png" "$WORK/help.png" 0.02 0.05 0.2 0.3 0.3 1 || fail "no help panel"
probe changed "$WORK/plain.png" "$WORK/help.png" 0.8 0.02 0.98 0.08 0.3 1 || fail "no ball tray"
# The classic look keeps its long panel, which does cover the rack.
run --data "$DATA" --look classic --screenshot "$WORK/cplain.png" || fail "classic run"
run --data "$DATA" --look classic --assist help --screenshot "$WORK/chelp.png" || fail "classic help"
probe changed "$WORK/cplain.png" "$WORK/chelp.png" $RACK 0.05 1 || fail "the probe misses the rack"

# No font: the built-in one, one warning, the same panels.
cp -r "$DATA" "$WORK/nofont"
rm -r "$WORK/nofont/fonts"
run --data "$WORK/nofont" --look enhanced --assist help --screenshot "$WORK/nofont.png" \
    2>"$WORK/nofont.err" || fail "a missing font stopped the game"
grep -q "fonts/overlay.txt: cannot open; the overlays use the built-in font" "$WORK/nofont.err" \
    || fail "no warning for the missing font: $(cat "$WORK/nofont.err")"
probe changed "$WORK/plain.png" "$WORK/nofont.png" 0.02 0.05 0.2 0.3 0.3 1 \
    || fail "no help panel with the built-in font"

# A broken glyph line is named by file and line, in play and by --check-data.
cp -r "$DATA" "$WORK/badfont"
sed -i 's/^glyph 65 .*/glyph 65 9999 0 4 4 0 0 5/' "$WORK/badfont/fonts/overlay.txt"
line=$(grep -n "^glyph 65 " "$WORK/badfont/fonts/overlay.txt" | cut -d: -f1)
run --data "$WORK/badfont" --look enhanced --assist help 2>"$WORK/bad.err" || fail "a bad font stopped the game"
grep -q "fonts/overlay.txt:$line: glyph 65 lies outside" "$WORK/bad.err" \
    || fail "the bad glyph is not named: $(cat "$WORK/bad.err")"
if "$GAME" --no-settings --check-data --data "$WORK/badfont" >"$WORK/check.txt" 2>&1; then
    fail "--check-data passed a broken font"
fi
grep -q "fonts/overlay.txt:$line:" "$WORK/check.txt" || fail "check-data: $(cat "$WORK/check.txt")"
echo "overlays: ok"
