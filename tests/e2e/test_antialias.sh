# --msaa 4 and --fxaa each smooth the silhouette edges of the picture read
# back off screen.
. "$(dirname "$0")/lib.sh"

for samples in 0 4; do
    "$GAME" --headless --size 320x240 --look classic --game 9 --data "$DATA" --msaa $samples \
        --frames 2 --screenshot "$WORK/msaa$samples.png" || fail "--msaa $samples"
done
probe smooth "$WORK/msaa0.png" "$WORK/msaa4.png" || fail "--msaa 4 left the edges stepped"
"$GAME" --headless --size 320x240 --look classic --game 9 --data "$DATA" --fxaa \
    --frames 2 --screenshot "$WORK/fxaa.png" || fail "--fxaa"
probe smooth "$WORK/msaa0.png" "$WORK/fxaa.png" || fail "--fxaa left the edges stepped"
echo "antialias: ok"
