#!/usr/bin/env python3
"""Writes data/tables/cush<N>.txt and the pocket lines of table<N>.txt.

Each cushion is a straight nose with a jaw at either end: a flat jaw face
cut back into the rail, joined to the nose by an arc of a few segments.
Corner jaws are cut at 45 degrees; side jaws stand almost square to the
nose so the side pocket opens between them. Side pockets sit behind the
nose line, so no hole shows in the bed in front of the cushions, and the
ball rectangle reaches just far enough past the long noses for a ball
between the jaws to be caught. Run from the repository root.
"""
import math

BALL_RADIUS = 0.05715 / 2
POCKET_RADIUS = 0.06
# What the model generator cuts for a pocket: the catch radius plus a margin.
HOLE_RADIUS = POCKET_RADIUS + 0.25 * BALL_RADIUS + 0.005

JAW_ROUND = 0.018      # radius of the rounding where nose meets jaw
ARC_SEGMENTS = 3
JAW_DEPTH = 0.03       # how far the jaw faces reach back behind the nose
CORNER_CUT = 0.085     # nose end to the corner, where the 45-degree jaw starts
SIDE_MOUTH = 0.07      # half the side pocket's mouth at the nose line
SIDE_ANGLE = 103.0     # between the nose and a side jaw face, inside the rubber
SIDE_SET_BACK = 0.075  # side pocket centre behind the nose line
REACH = 0.025          # ball rectangle past the long noses, under a radius

# nose x, nose z, camera values kept from the table files
TABLES = [
    (0.99, 0.495),
    (1.27, 0.635),
    (1.785, 0.89),
]


def round_corner(a, v, b, radius, segments):
    """Points replacing corner v of the path a-v-b by an arc tangent to both."""
    def unit(p, q):
        dx, dz = q[0] - p[0], q[1] - p[1]
        n = math.hypot(dx, dz)
        return dx / n, dz / n
    d1 = unit(a, v)
    d2 = unit(v, b)
    turn = math.acos(max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1])))
    t = radius * math.tan(turn / 2)
    t1 = (v[0] - d1[0] * t, v[1] - d1[1] * t)
    # the centre lies on the inside of the turn
    cross = d1[0] * d2[1] - d1[1] * d2[0]
    side = 1.0 if cross > 0 else -1.0
    n1 = (-d1[1] * side, d1[0] * side)
    c = (t1[0] + n1[0] * radius, t1[1] + n1[1] * radius)
    a0 = math.atan2(t1[1] - c[1], t1[0] - c[0])
    pts = []
    for k in range(segments + 1):
        ang = a0 + side * turn * k / segments
        pts.append((c[0] + radius * math.cos(ang), c[1] + radius * math.sin(ang)))
    return pts


def rounded(path):
    out = [path[0]]
    for i in range(1, len(path) - 1):
        out += round_corner(path[i - 1], path[i], path[i + 1], JAW_ROUND, ARC_SEGMENTS)
    out.append(path[-1])
    return out


def chains(xn, zn):
    slope = math.tan(math.radians(SIDE_ANGLE - 90.0))
    side_back = (SIDE_MOUTH - JAW_DEPTH * slope, zn + JAW_DEPTH)
    # +z side, +x half, walked toward +x: the playing area on the right.
    top_right = rounded([side_back, (SIDE_MOUTH, zn), (xn - CORNER_CUT, zn),
                         (xn - CORNER_CUT + JAW_DEPTH, zn + JAW_DEPTH)])
    # +x end, walked toward -z.
    end_right = rounded([(xn + JAW_DEPTH, zn - CORNER_CUT + JAW_DEPTH), (xn, zn - CORNER_CUT),
                         (xn, -(zn - CORNER_CUT)),
                         (xn + JAW_DEPTH, -(zn - CORNER_CUT + JAW_DEPTH))])
    mirror_x = [(-x, z) for x, z in reversed(top_right)]
    mirror_z = [(x, -z) for x, z in reversed(top_right)]
    turned = [(-x, -z) for x, z in top_right]
    end_left = [(-x, -z) for x, z in end_right]
    return [mirror_x, top_right, end_right, mirror_z, turned, end_left]


def num(v):
    s = ('%.5f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def write_cushions(index, xn, zn):
    lines = ['%d;' % 6]
    for chain in chains(xn, zn):
        lines.append('%d;' % len(chain))
        lines += ['%s,%s;' % (num(x), num(z)) for x, z in chain]
    with open('data/tables/cush%d.txt' % index, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def write_table(index, xn, zn):
    path = 'data/tables/table%d.txt' % index
    old = open(path).read().split('\n')
    side = zn + SIDE_SET_BACK
    pockets = [(-xn, zn), (0, side), (xn, zn), (-xn, -zn), (0, -side), (xn, -zn)]
    extent_x = 2 * (xn - 0.5 * BALL_RADIUS)
    extent_z = 2 * (zn + REACH)
    new = ['6', num(POCKET_RADIUS)] + ['%s,%s' % (num(x), num(z)) for x, z in pockets]
    new += old[8:11] + ['%s,%s' % (num(extent_x), num(extent_z))] + old[12:]
    with open(path, 'w') as f:
        f.write('\n'.join(new))


for i, (xn, zn) in enumerate(TABLES):
    write_cushions(i, xn, zn)
    write_table(i, xn, zn)
