#!/bin/sh
# Checks the .deb that `make package` built in $1: it unpacks and installs
# into scratch roots, the unpacked game plays off screen from an unrelated
# folder, and lintian finds no errors (its warnings are shown).
set -eu
BUILD=${1:-build-pkg}
DEB=$(ls "$BUILD"/baize_*.deb | head -n 1)
[ -f "$DEB" ] || { echo "package-test: no package in $BUILD" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "package-test: FAIL: $*" >&2; exit 1; }

echo "package-test: $DEB"
dpkg-deb --info "$DEB" | sed -n '/Package:/,$p'
dpkg-deb -x "$DEB" "$WORK/x"
for f in usr/games/baize usr/share/games/baize/tables/table0.txt \
         usr/share/applications/org.baize.Baize.desktop \
         usr/share/metainfo/org.baize.Baize.metainfo.xml \
         usr/share/icons/hicolor/256x256/apps/baize.png usr/share/man/man6/baize.6.gz \
         usr/share/doc/baize/copyright; do
    [ -e "$WORK/x/$f" ] || fail "$f is not in the package"
done

# Installed by dpkg into an empty root (which lacks the libraries it depends on).
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
dpkg --root="$ROOT" --force-depends --force-script-chrootless --log=/dev/null -i "$DEB" \
    || fail "dpkg -i into a scratch root"
dpkg --root="$ROOT" -s baize | grep -q "Status: install ok installed" || fail "not installed"

mkdir "$WORK/elsewhere"
for game in "$WORK/x/usr/games/baize" "$ROOT/usr/games/baize"; do
    (cd "$WORK/elsewhere" && SDL_AUDIODRIVER=dummy "$game" --headless --frames 3 --size 160x120 \
        --game 9 --state "$WORK/s.json") || fail "$game did not play"
    python3 -c "import json,sys; s=json.load(open(sys.argv[1])); assert s['frame']==3 and s['gameType']==9" \
        "$WORK/s.json" || fail "$game: unexpected state"
    echo "package-test: $game played 3 frames from $WORK/elsewhere"
done

lintian --tag-display-limit 0 "$DEB" >"$WORK/lintian.txt" 2>&1 || true
cat "$WORK/lintian.txt"
if grep -q "^E:" "$WORK/lintian.txt"; then
    fail "lintian reports errors"
fi
echo "package-test: ok ($(grep -c '^W:' "$WORK/lintian.txt" || true) lintian warnings)"
