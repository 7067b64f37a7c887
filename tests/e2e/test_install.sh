# An installed copy finds its data from where it is installed, whatever the
# working directory; with no data anywhere it says where it looked.
. "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$GAME")

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 \
    || fail "cmake --install: $(cat "$WORK/install.log")"
mkdir "$WORK/elsewhere"
(cd "$WORK/elsewhere" && "$WORK/prefix/bin/baize" --headless --frames 3 --game 9 \
    --state "$WORK/s.json") || fail "the installed game did not start from another folder"
expect_state "$WORK/s.json" 's["frame"] == 3 and s["gameType"] == 9' "installed game played"

# A lone copy of the program, started in an empty folder.
mkdir "$WORK/lonely" "$WORK/empty"
cp "$GAME" "$WORK/lonely/baize"
if [ -e /usr/local/share/baize/tables/table0.txt ]; then
    echo "install: installed data found in /usr/local; the no-data case is not checked"
    exit 0
fi
set +e
(cd "$WORK/empty" && "$WORK/lonely/baize" --headless --frames 1 2>"$WORK/err.txt")
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status without data, wanted 1"
grep -q "no game data found (looked in: the working directory, $WORK/lonely/data, $WORK/lonely/../share/baize, .*/share/baize); choose the data folder with --data DIR" \
    "$WORK/err.txt" || fail "the message does not list the folders tried: $(cat "$WORK/err.txt")"

# With a display it is a message box too, and the settings dialog never opens.
. "$(dirname "$0")/xvfb.sh"
start_xvfb
(cd "$WORK/empty" && exec "$WORK/lonely/baize" 2>"$WORK/err2.txt") &
pid=$!
box=$(find_message_box $pid) || { kill $pid 2>/dev/null; fail "no message box: $(cat "$WORK/err2.txt")"; }
xdotool search --onlyvisible --name Settings >/dev/null 2>&1 && fail "the settings dialog opened"
grep -q "no game data found" "$WORK/err2.txt" || fail "nothing on stderr with the box"
close_message_box "$box" $pid || { kill $pid 2>/dev/null || true; fail "the message box did not close"; }
set +e
wait $pid
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status after the box, wanted 1"
echo "install: ok"
