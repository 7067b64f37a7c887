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
