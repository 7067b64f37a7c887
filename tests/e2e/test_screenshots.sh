# Off-screen pictures of each table and rack, checked by a few robust pixel
# probes: the cue ball at the centre of the view (the camera looks at it),
# cloth beside it, the room above the table, and the cloth colour key.
. "$(dirname "$0")/lib.sh"

for table in 0 1 2; do
    for game in 9 15 snooker; do
        shot="$WORK/t$table-$game.png"
        "$GAME" --no-settings --headless --size 320x240 --table $table --game $game --data "$DATA" --frames 2 \
            --screenshot "$shot" || fail "table $table game $game"
        probe table "$shot" || fail "table $table game $game"
    done
done
printf '0.016 0 0 +C\n0.016 0 0\n' >"$WORK/cloth.txt"
"$GAME" --no-settings --headless --size 320x240 --game 15 --data "$DATA" --input "$WORK/cloth.txt" \
    --screenshot "$WORK/red.png" || fail "cloth key"
probe cloth "$WORK/red.png" || fail "cloth key"
echo "screenshots: ok"
