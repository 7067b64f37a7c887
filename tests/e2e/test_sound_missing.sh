# Without one sound file the game warns once, with the exact text, and plays on.
. "$(dirname "$0")/lib.sh"

cp -r "$DATA" "$WORK/data"
rm "$WORK/data/sounds/bounce.wav"
"$GAME" --no-settings --headless --size 160x120 --game 15 --data "$WORK/data" --input "$INPUTS/break60.txt" \
    --frames 300 --state "$WORK/s.json" 2>"$WORK/err.txt" || fail "exit status $?"
[ "$(grep -c "Audio Media not found, no sound." "$WORK/err.txt")" -eq 1 ] \
    || fail "wanted the warning once: $(cat "$WORK/err.txt")"
expect_state "$WORK/s.json" 's["frame"] == 300' "the game went on in silence"
echo "sound missing: ok"

# The warning names the file once.
grep -q "bounce.wav: .*bounce.wav" "$WORK/err.txt" && fail "the path is repeated: $(cat "$WORK/err.txt")"
# The audio library's own lines stay out, with or without a sound card.
SDL_AUDIODRIVER=alsa "$GAME" --headless --size 160x120 --data "$WORK/data" --frames 1 \
    2>"$WORK/alsa.txt" || fail "exit status $? with ALSA"
grep -q "^ALSA lib" "$WORK/alsa.txt" && fail "ALSA's lines reached stderr: $(cat "$WORK/alsa.txt")"
echo "sound messages: ok"
