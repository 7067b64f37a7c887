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

# Started where there is no data, it names the first file it could not open
# (unless an installed copy of the data is there to fall back on).
mkdir "$WORK/empty"
if [ -e /usr/local/share/baize/tables/table0.txt ]; then
    echo "startup: installed data found; the empty-directory case is not checked"
else
    set +e
    (cd "$WORK/empty" && "$GAME" --no-settings --headless --frames 1 2>"$WORK/err.txt")
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "exit status $status from an empty directory, wanted 1"
    grep -q "cannot open tables/table0.txt: No such file or directory" "$WORK/err.txt" \
        || fail "the error does not name tables/table0.txt: $(cat "$WORK/err.txt")"
fi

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
