# A --data folder without the data: the reason and the folder tried, on
# stderr and in a message box, before any sound or dialog starts.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/xvfb.sh"

mkdir "$WORK/empty"
for dir in "$WORK/empty:no tables/table0.txt" "$WORK/none:no such folder"; do
    path=${dir%%:*}
    reason=${dir#*:}
    set +e
    "$GAME" --no-settings --headless --data "$path" 2>"$WORK/err.txt"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "exit status $status for $path, wanted 1"
    grep -q "no game data found (looked in: $path ($reason))" "$WORK/err.txt" \
        || fail "the reason is not told for $path: $(cat "$WORK/err.txt")"
done

start_xvfb
for path in "$WORK/empty" "$WORK/none"; do
    "$GAME" --no-settings --windowed --data "$path" 2>"$WORK/err.txt" &
    pid=$!
    box=$(find_message_box $pid) || { kill $pid 2>/dev/null; fail "no message box for $path: $(cat "$WORK/err.txt")"; }
    grep -q "Audio" "$WORK/err.txt" && fail "sound started before the data was checked"
    if [ -n "${BAIZE_SHOTS:-}" ]; then
        xwd -silent -id "$box" >"$BAIZE_SHOTS/data-missing-$(basename "$path").xwd" || true
    fi
    close_message_box "$box" $pid || { kill $pid 2>/dev/null || true; fail "the message box did not close"; }
    set +e
    wait $pid
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "exit status $status after the box, wanted 1"
done
echo "data missing: ok"
