# Start-up and exit paths of the real binary, off screen.
. "$(dirname "$0")/lib.sh"

"$GAME" --no-settings --version | grep -q "^baize " || fail "--version"
"$GAME" --no-settings --help | grep -q -- "--headless" || fail "--help"
if "$GAME" --no-settings --no-such-option 2>/dev/null; then fail "an unknown option was accepted"; fi

"$GAME" --no-settings --headless --frames 30 --game 9 --data "$DATA" --state "$WORK/s.json" \
    || fail "30 headless frames of nine-ball"
expect_state "$WORK/s.json" 's["frame"] == 30 and s["gameType"] == 9 and s["tableAtRest"] == 1' \
    "thirty quiet frames of nine-ball"
expect_state "$WORK/s.json" 'all(b["inPlay"] for b in balls[:10]) and not any(b["inPlay"] for b in balls[10:])' \
    "nine-ball racks balls 0 to 9"

# The same from inside the data directory, with no --data.
(cd "$DATA" && "$GAME" --no-settings --headless --frames 2) || fail "run from the data directory"

# Each table and rack starts.
for table in 0 1 2; do
    for game in 9 15 snooker; do
        "$GAME" --no-settings --headless --frames 3 --size 160x120 --table $table --game $game --data "$DATA" \
            --state "$WORK/t.json" || fail "table $table game $game"
        expect_state "$WORK/t.json" "s['tableIndex'] == $table" "table $table is the one played"
    done
done
echo "startup: ok"

# Output files that cannot be written stop the game before it starts, naming
# the path and the reason; nothing is left behind.
for case in "--state $WORK/nodir/s.json" "--screenshot $WORK" "--record $WORK/nodir/r.txt"; do
    set +e
    # shellcheck disable=SC2086
    "$GAME" --headless --frames 1 --data "$DATA" $case 2>"$WORK/err.txt"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "exit status $status for $case, wanted 1"
    path=${case#* }
    grep -q "cannot write $path (${case%% *}): " "$WORK/err.txt" \
        || fail "no early error for $case: $(cat "$WORK/err.txt")"
    grep -q "Audio\|audio" "$WORK/err.txt" && fail "the game started before the check: $(cat "$WORK/err.txt")"
done
"$GAME" --headless --frames 1 --data "$DATA" --state "$WORK/fresh.json" --screenshot "$WORK/shot.png" \
    || fail "writable output files were refused"
[ -s "$WORK/fresh.json" ] && [ -s "$WORK/shot.png" ] || fail "the output files were not written"
echo "startup: output files checked first"

# Start-up checks texture headers; pixels are decoded when first drawn. A
# cloth cut inside its pixel data passes start-up, is reported once when a
# frame draws it and leaves it untextured; --load-all and --check-data
# decode it at once and stop; a missing cloth still stops start-up.
cp -r "$DATA" "$WORK/cut"
python3 - "$WORK/cut/tables/cloth3.jpg" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
scan = data.index(b"\xff\xda")
open(sys.argv[1], "wb").write(data[:scan + 2 + data[scan + 2] * 256 + data[scan + 3] + 8])
PY
printf '0.0166667 0 0 *2\n0.0166667 0 0 +C\n0.0166667 0 0 -C\n0.0166667 0 0 +C\n0.0166667 0 0 -C *3\n' \
    > "$WORK/cloths.txt"
"$GAME" --no-settings --headless --frames 3 --size 160x120 --game 9 --data "$WORK/cut" \
    2>"$WORK/err.txt" || fail "a never drawn bad cloth stopped the game: $(cat "$WORK/err.txt")"
grep -q "cloth3" "$WORK/err.txt" && fail "a never drawn cloth was decoded: $(cat "$WORK/err.txt")"
"$GAME" --no-settings --headless --size 160x120 --game 9 --data "$WORK/cut" --input "$WORK/cloths.txt" \
    --state "$WORK/c.json" 2>"$WORK/err.txt" || fail "a bad cloth stopped play: $(cat "$WORK/err.txt")"
[ "$(grep -c "cannot load tables/cloth3.jpg: .*bad JPEG" "$WORK/err.txt")" -eq 1 ] \
    || fail "the bad cloth is not reported once: $(cat "$WORK/err.txt")"
expect_state "$WORK/c.json" 's["frame"] == 8' "play went on after the bad cloth"
for option in --load-all --check-data; do
    if "$GAME" --no-settings --headless --frames 1 --size 160x120 --data "$WORK/cut" $option \
        >"$WORK/out.txt" 2>&1; then
        fail "$option passed a bad cloth"
    fi
    grep -q "cloth3.jpg" "$WORK/out.txt" || fail "$option does not name the cloth: $(cat "$WORK/out.txt")"
done
rm "$WORK/cut/tables/cloth3.jpg"
if "$GAME" --no-settings --headless --frames 1 --size 160x120 --data "$WORK/cut" 2>"$WORK/err.txt"; then
    fail "a missing cloth passed start-up"
fi
grep -q "cannot load tables/cloth3.jpg" "$WORK/err.txt" || fail "the missing cloth is not named: $(cat "$WORK/err.txt")"
echo "startup: textures checked at start, made when drawn"
