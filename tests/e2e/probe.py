# Pixel probes of a screenshot: python3 probe.py table|cloth|ring|far|pool|room|mouth|coach FILE.png,
# or python3 probe.py smooth PLAIN.png ANTIALIASED.png,
# or python3 probe.py changed A.png B.png X0 Y0 X1 Y1 LOW HIGH
import struct, sys, zlib
def load(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype == 6, "RGBA8 expected"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, stride, prev = zlib.decompress(idat), [], w * 4, bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows
def pixel(img, fx, fy):
    w, h, rows = img
    x, y = int(fx * (w - 1)), int(fy * (h - 1))
    return tuple(rows[y][x * 4:x * 4 + 3])
mode, path = sys.argv[1], sys.argv[2]
img = load(path)
if mode == "table":
    r, g, b = pixel(img, 0.5, 0.5)
    # Lit from above and seen from the side, the white ball reads light grey.
    assert min(r, g, b) > 100 and max(r, g, b) - min(r, g, b) < 30, \
        "cue ball at the centre is not white: %s" % ((r, g, b),)
    r, g, b = pixel(img, 0.3, 0.6)
    assert g > r + 30 and g > b + 10, "no green cloth beside the cue ball: %s" % ((r, g, b),)
    top = pixel(img, 0.5, 0.02)
    assert top != (200, 200, 250), "the room is missing above the table"
elif mode == "cloth":
    r, g, b = pixel(img, 0.3, 0.6)
    assert r > g + 30, "the C key did not give the red cloth: %s" % ((r, g, b),)
elif mode == "mouth":
    # Lowest camera, the cue ball rolling into a corner pocket: beside the
    # ball the pocket's lit liner shows, not a black block.
    w, h, rows = img
    dark = total = 0
    for y in range(int(0.49 * h), int(0.52 * h) + 1):
        for x in list(range(int(0.45 * w), int(0.47 * w) + 1)) + list(range(int(0.525 * w), int(0.535 * w) + 1)):
            r, g, b = rows[y][x * 4:x * 4 + 3]
            total += 1
            dark += 0.299 * r + 0.587 * g + 0.114 * b < 25
    assert dark < 0.3 * total, "%d of %d pixels of the pocket mouth black" % (dark, total)
elif mode == "smooth":
    # Where the plain picture steps sharply from one pixel to the next, the
    # anti-aliased one blends: most of those pixels change.
    other = load(sys.argv[3])
    w, h, rows = img
    def luma(r, x, y):
        p = r[y][x * 4:x * 4 + 3]
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]
    edges = changed = 0
    for y in range(h - 1):
        for x in range(w - 1):
            l = luma(rows, x, y)
            if max(abs(l - luma(rows, x + 1, y)), abs(l - luma(rows, x, y + 1))) > 40:
                edges += 1
                changed += rows[y][x * 4:x * 4 + 3] != other[2][y][x * 4:x * 4 + 3]
    assert edges > 100, "too few edges to judge: %d" % edges
    assert changed > 0.5 * edges, "only %d of %d edge pixels smoothed" % (changed, edges)
elif mode in ("pool", "room"):
    # Mean light (Rec. 601 luma) of a patch, against cloth texture grain.
    def light(fx, fy, size=0.02):
        w, h, rows = img
        total, count = 0.0, 0
        for y in range(int((fy - size) * h), int((fy + size) * h) + 1):
            for x in range(int((fx - size) * w), int((fx + size) * w) + 1):
                r, g, b = rows[y][x * 4:x * 4 + 3]
                total += 0.299 * r + 0.587 * g + 0.114 * b
                count += 1
        return total / count
    if mode == "pool":
        # Camera at its highest: the bed in the middle against the bed by
        # each corner pocket, inside the cushions.
        middle = light(0.5, 0.45)
        corners = [light(fx, fy) for fx, fy in ((0.39, 0.15), (0.61, 0.15), (0.37, 0.64), (0.63, 0.64))]
        assert middle > 1.2 * max(corners), \
            "cloth no brighter in the middle (%.0f) than at the corners %s" % (middle, ["%.0f" % c for c in corners])
    else:
        # Start view: wall and floor beside the table against the cloth
        # between the cue ball and the rack.
        cloth = light(0.5, 0.42)
        room = [light(fx, fy) for fx, fy in ((0.08, 0.18), (0.92, 0.18), (0.08, 0.40), (0.92, 0.40))]
        assert max(room) < 0.6 * cloth, \
            "room %s not darker than the cloth under the lamp (%.0f)" % (["%.0f" % r for r in room], cloth)
elif mode == "ring":
    # Red cloth, the cue ball at the centre: around it and its shadow there
    # is red cloth and dark shadow, and nothing of the green cloth.
    w, h, rows = img
    red = green = total = 0
    pixels = []
    for y in range(int(0.45 * h), int(0.62 * h)):
        for x in range(int(0.40 * w), int(0.60 * w)):
            r, g, b = rows[y][x * 4:x * 4 + 3]
            total += 1
            red += r > g + 30 and r > b + 30
            green += g > r + 30 and g > b + 10
            pixels.append((r, g, b))
    # A soft shadow is dark against the cloth around it, not black.
    reds = sorted(r for r, g, b in pixels if r > g + 30 and r > b + 30)
    cloth = reds[len(reds) // 2] if reds else 255
    dark = sum(1 for r, g, b in pixels if max(r, g, b) < 0.45 * cloth)
    assert red > total // 2, "little red cloth around the cue ball: %d of %d" % (red, total)
    assert dark > 0, "no shadow under the cue ball"
    assert green == 0, "%d green pixels round the shadow on the red cloth" % green
elif mode == "far":
    # Camera at its highest over the red cloth: down the middle of the
    # picture the far rail comes first, then the far cushion, with nothing
    # of the lamp (green shade, bright diffuser) in front of them.
    w, h, rows = img
    x = w // 2
    first = None
    for y in range(h // 2):
        r, g, b = rows[y][x * 4:x * 4 + 3]
        if r > g + 30 and r > b + 30:
            first = y
            break
        assert not (g > r + 30 and g > b + 10), "lamp shade at row %d" % y
        assert min(r, g, b) < 200, "lamp diffuser at row %d" % y
    assert first is not None and first < 0.25 * h, "far cushion not seen (first red row %s)" % first
elif mode == "coach":
    # The coach's light green (its words, the mark where the cue ball
    # stops), which the cloth and the room never reach: the count of its
    # pixels, for the caller to compare.
    w, h, rows = img
    count = sum(1 for y in range(h) for x in range(w)
                if rows[y][x * 4 + 1] > 200 and rows[y][x * 4 + 1] > rows[y][x * 4] + 60
                and rows[y][x * 4 + 1] > rows[y][x * 4 + 2] + 40)
    print(count)
    sys.exit(0)
elif mode == "changed":
    # changed A.png B.png X0 Y0 X1 Y1 LOW HIGH: the share of the pixels in
    # that window (fractions of the picture) that differ lies in [LOW, HIGH].
    other = load(sys.argv[3])
    x0, y0, x1, y1, low, high = map(float, sys.argv[4:10])
    w, h, rows = img
    changed = total = 0
    for y in range(int(y0 * h), int(y1 * h)):
        for x in range(int(x0 * w), int(x1 * w)):
            total += 1
            changed += rows[y][x * 4:x * 4 + 3] != other[2][y][x * 4:x * 4 + 3]
    share = changed / max(total, 1)
    assert low <= share <= high, "%.3f of the pixels changed, not %g to %g" % (share, low, high)
print("%s %s: ok" % (mode, path))
