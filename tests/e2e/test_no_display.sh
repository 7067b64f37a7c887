# Asked for a window where no display answers, the game says so and fails
# instead of running on unseen.
. "$(dirname "$0")/lib.sh"
export XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
display=:9876
! xdpyinfo -display $display >/dev/null 2>&1 || fail "display $display answers: pick another"
status=0
DISPLAY=$display timeout 120 "$GAME" --no-settings --windowed --data "$DATA" --frames 5 \
    --record "$WORK/rec.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" -ne 124 ] || fail "still running after two minutes"
[ "$status" -ne 0 ] || fail "exit status 0 without a display"
grep -q "cannot open a display" "$WORK/err.txt" || fail "no reason given: $(cat "$WORK/err.txt")"
[ ! -f "$WORK/rec.txt" ] || [ "$(grep -c '^[0-9]' "$WORK/rec.txt")" -eq 0 ] \
    || fail "frames ran without a display"
echo "no display: ok"
