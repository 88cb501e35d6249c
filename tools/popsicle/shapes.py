"""Mould outlines shared by every picture and model of a popsicle shape."""
import math

# Along (toward the tip) and across sizes of each body in scene units.
SIZES = {1: (1.0, 0.56), 2: (0.86, 0.86), 3: (0.92, 0.92), 4: (0.8, 0.8), 5: (0.88, 0.9),
         6: (1.04, 0.6), 7: (0.96, 0.62), 8: (0.9, 0.86), 9: (0.9, 0.84), 10: (1.0, 0.64)}


def circle(cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def rounded_rect(w, h, r, n=8):
    pts = []
    for (cx, cy, a0) in ((w / 2 - r, h / 2 - r, 0), (-w / 2 + r, h / 2 - r, 90), (-w / 2 + r, -h / 2 + r, 180),
                         (w / 2 - r, -h / 2 + r, 270)):
        for k in range(n + 1):
            a = math.radians(a0 + 90 * k / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def smooth(pts, rounds=2):
    # Corner cutting: rounds the corners of a polygon a little.
    for _ in range(rounds):
        out = []
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            out.append((0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]))
            out.append((0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]))
        pts = out
    return pts


def parts(n):
    # The pieces of each shape (x across, y toward the tip); the outline is their union seen from the centre.
    if n == 1:
        return [rounded_rect(0.56, 1.0, 0.26)]
    if n == 2:
        return [[(16 * math.sin(t) ** 3, 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t) + 2)
                 for t in [2 * math.pi * k / 96 for k in range(96)]]]
    if n == 3:
        return [smooth([(math.cos(math.radians(90 + 36 * k)) * (1 if k % 2 == 0 else 0.48),
                         math.sin(math.radians(90 + 36 * k)) * (1 if k % 2 == 0 else 0.48)) for k in range(10)], 1)]
    if n == 4:
        return [circle(0, 0, 1, 64)]
    if n == 5:  # a bear's head with two ears
        return [circle(0, -0.1, 1, 64), circle(-0.72, 0.66, 0.42), circle(0.72, 0.66, 0.42)]
    if n == 6:  # a rocket: pointed nose toward the tip, fins at the stick end
        return [smooth([(0, 1.0), (0.38, 0.5), (0.38, -0.45), (0.56, -0.8), (0.56, -1.0), (-0.56, -1.0),
                        (-0.56, -0.8), (-0.38, -0.45), (-0.38, 0.5)], 2)]
    if n == 7:  # a fish swimming toward the tip, its tail at the stick end
        return [[(0.42 * math.cos(t), 0.2 + 0.62 * math.sin(t)) for t in [2 * math.pi * k / 64 for k in range(64)]],
                smooth([(0, -0.3), (0.4, -0.8), (0.3, -0.9), (0, -0.72), (-0.3, -0.9), (-0.4, -0.8)], 1)]
    if n == 8:  # a paw: a pad and four toes
        return [circle(0, -0.2, 0.62, 64), circle(-0.66, 0.34, 0.26), circle(-0.24, 0.66, 0.27),
                circle(0.24, 0.66, 0.27), circle(0.66, 0.34, 0.26)]
    if n == 9:  # a slice, its crust at the stick end and its point toward the tip
        return [smooth([(-0.5, -0.42), (0.5, -0.42), (0.0, 0.5)], 2)]
    return [circle(0, 0, 1, 64)]  # 10: an oval, once scaled


def far_hit(poly, cx, cy, dx, dy):
    best = None
    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % len(poly)]
        ex, ey = bx - ax, by - ay
        den = dx * ey - dy * ex
        if abs(den) < 1e-12:
            continue
        t = ((ax - cx) * ey - (ay - cy) * ex) / den
        s = ((ax - cx) * dy - (ay - cy) * dx) / den
        if t > 0 and -1e-9 <= s <= 1 + 1e-9:
            best = t if best is None else max(best, t)
    return best


def outline(n, size=None, samples=120):
    """The outline of mould n, centred on its bounding box, counter-clockwise, as (across, along) points
    scaled to the body's size (or to the given (along, across) size)."""
    ps = parts(n)
    xs = [p[0] for q in ps for p in q]
    ys = [p[1] for q in ps for p in q]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    # Seen from the middle every shape is one closed curve: the farthest edge along each direction.
    angles = sorted(set([2 * math.pi * k / samples for k in range(samples)] +
                        [math.atan2(p[1] - cy, p[0] - cx) % (2 * math.pi) for q in ps for p in q]))
    pts = []
    for a in angles:
        dx, dy = math.cos(a), math.sin(a)
        r = max((h for h in (far_hit(q, cx, cy, dx, dy) for q in ps) if h is not None), default=0)
        pts.append((cx + r * dx, cy + r * dy))
    # Keep only the points that matter to the curve (within a small fraction of its size).
    extent = max(max(p[0] for p in pts) - min(p[0] for p in pts), max(p[1] for p in pts) - min(p[1] for p in pts))
    out = simplify(pts, extent * 0.004)
    xs = [p[0] for p in out]
    ys = [p[1] for p in out]
    along, across = size or SIZES[n]
    sx, sy = across / (max(xs) - min(xs)), along / (max(ys) - min(ys))
    mx, my = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    return [((x - mx) * sx, (y - my) * sy) for x, y in out]


def simplify(pts, tolerance):
    """Drops points closer than tolerance to the line through the points kept round them (closed outline)."""
    def rdp(seq):
        a, b = seq[0], seq[-1]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1e-12
        far, at = -1.0, 0
        for k in range(1, len(seq) - 1):
            d = abs((seq[k][0] - a[0]) * dy - (seq[k][1] - a[1]) * dx) / ln
            if d > far:
                far, at = d, k
        if far <= tolerance:
            return [a, b]
        return rdp(seq[:at + 1])[:-1] + rdp(seq[at:])
    # Split the closed curve at its first point and the point farthest from it.
    far = max(range(len(pts)), key=lambda k: math.dist(pts[0], pts[k]))
    first = rdp(pts[:far + 1])
    second = rdp(pts[far:] + [pts[0]])
    return first[:-1] + second[:-1]


def area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def clip(poly, lo, hi):
    """The part of the outline whose along coordinate lies between lo and hi."""
    def cut(pts, keep, at):
        out = []
        for i in range(len(pts)):
            a, b = pts[i - 1], pts[i]
            ka, kb = keep(a), keep(b)
            if kb:
                if not ka:
                    out.append(at(a, b))
                out.append(b)
            elif ka:
                out.append(at(a, b))
        return out

    def at(v):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]), v)
    return cut(cut(poly, lambda p: p[1] >= lo, at(lo)), lambda p: p[1] <= hi, at(hi))


def width_at(poly, y):
    xs = []
    for i in range(len(poly)):
        a, b = poly[i - 1], poly[i]
        if (a[1] - y) * (b[1] - y) <= 0 and a[1] != b[1]:
            xs.append(a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]))
    return (max(xs) - min(xs)) if len(xs) >= 2 else 0.0


def inside(poly, x, y):
    c = False
    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i - 1], poly[i]
        if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
            c = not c
    return c


def grown(poly, d):
    """The outline scaled about its middle so that its box grows by d on every side (shrinks when negative):
    unlike an offset it never folds over itself at a notch."""
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    return [(x * (w + 2 * d) / w, y * (h + 2 * d) / h) for x, y in poly]


def equal_cuts(poly, parts):
    """Where to cut the length (0 at the stick end, 1 at the tip) so that each of parts bands holds the same
    area: the regions are poured with the same amount of liquid each."""
    ys = [p[1] for p in poly]
    y0, y1 = min(ys), max(ys)
    total = area(poly)
    out = []
    for k in range(1, parts):
        lo, hi = 0.0, 1.0
        for _ in range(40):
            mid = (lo + hi) / 2
            if area(clip(poly, y0, y0 + (y1 - y0) * mid)) < total * k / parts:
                lo = mid
            else:
                hi = mid
        out.append(round(lo, 3))
    return out
