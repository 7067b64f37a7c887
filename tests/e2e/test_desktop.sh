# Desktop integration: the entry, the AppStream data, the icons and the
# manual page, as `cmake --install` puts them.
. "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$GAME")

cmake --install "$BUILD" --prefix "$WORK/usr" >"$WORK/install.log" 2>&1 \
    || fail "cmake --install: $(cat "$WORK/install.log")"
SHARE=$WORK/usr/share
desktop-file-validate "$SHARE/applications/org.baize.Baize.desktop" \
    || fail "desktop-file-validate"
grep -qx "Categories=Game;SportsGame;" "$SHARE/applications/org.baize.Baize.desktop" \
    || fail "desktop entry categories"
appstreamcli validate --no-net --pedantic "$SHARE/metainfo/org.baize.Baize.metainfo.xml" \
    >"$WORK/as.txt" 2>&1 || fail "appstreamcli validate: $(cat "$WORK/as.txt")"
cat "$WORK/as.txt"
# What the project does not know (home page, an address) is left out, never
# made up.
if grep -rl "example\.\(org\|com\)" "$SHARE" "$BUILD/CPackConfig.cmake" >"$WORK/placeholders.txt"; then
    fail "placeholder addresses in: $(cat "$WORK/placeholders.txt")"
fi

for size in 16 32 48 64 128 256; do
    icon=$SHARE/icons/hicolor/${size}x$size/apps/baize.png
    python3 - "$icon" "$size" <<'PY' || fail "icon $icon"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
n = int(sys.argv[2])
assert (w, h) == (n, n), f"{w}x{h}, wanted {n}x{n}"
assert colour == 6, "no alpha channel"
PY
done

# The manual page documents every option --help lists, and no other.
MAN=$SHARE/man/man6/baize.6.gz
[ -f "$MAN" ] || fail "no manual page in man6"
zcat "$MAN" | sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u >"$WORK/man.txt"
"$GAME" --help | grep -o -- '--[a-z][a-z-]*' | sort -u >"$WORK/help.txt"
diff "$WORK/help.txt" "$WORK/man.txt" >"$WORK/diff.txt" \
    || fail "manual page and --help differ (< help, > man): $(cat "$WORK/diff.txt")"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$MAN" 2>"$WORK/manwarn.txt" >/dev/null
[ ! -s "$WORK/manwarn.txt" ] || fail "man page warnings: $(cat "$WORK/manwarn.txt")"
echo "desktop: ok"
