"""A tiny SVG writer for the art generator.

Only what the game's rasteriser draws: basic shapes, paths, linear and radial gradients,
opacity and transforms. No filters, masks, clip paths, text or CSS.
"""

import math

INK = "#4A2E14"  # the outline colour of every character and icon


def num(v):
    """Short, stable number text: two decimals at most, no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{float(v):.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{num(v)}"')
    return " ".join(out)


class Shape:
    """One drawable element; `outline_of` makes the wider dark copy drawn under it."""

    def __init__(self, tag, **a):
        self.tag = tag
        self.a = a

    def xml(self, **over):
        a = dict(self.a)
        a.update(over)
        return f"<{self.tag} {attrs(a)}/>"

    def is_line(self):
        return self.a.get("fill") == "none"

    def outline_xml(self, ow, color):
        if self.is_line():
            w = float(self.a.get("stroke_width", 1)) + 2 * ow
            return self.xml(stroke=color, stroke_width=w, fill="none", opacity=None, fill_opacity=None,
                            stroke_dasharray=None)
        return self.xml(fill=color, stroke=color, stroke_width=2 * ow, stroke_linejoin="round", opacity=None,
                        fill_opacity=None)


def circle(cx, cy, r, fill, **kw):
    return Shape("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return Shape("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def rect(x, y, w, h, fill, r=0, **kw):
    return Shape("rect", x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, fill=fill, **kw)


def path(d, fill, **kw):
    return Shape("path", d=d, fill=fill, **kw)


def line_path(d, color, width, **kw):
    """A stroked open path (tails, bands, digits) with round ends."""
    kw.setdefault("stroke_linecap", "round")
    kw.setdefault("stroke_linejoin", "round")
    return Shape("path", d=d, fill="none", stroke=color, stroke_width=width, **kw)


def poly_d(points, closed=True):
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def rounded_poly_d(points, r):
    """A closed polygon whose corners are rounded by about r."""
    n = len(points)
    segs = []
    for i in range(n):
        px, py = points[i - 1]
        cx, cy = points[i]
        nx, ny = points[(i + 1) % n]

        def toward(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            d = math.hypot(dx, dy) or 1
            k = min(r, d / 2) / d
            return ax + dx * k, ay + dy * k

        a = toward(cx, cy, px, py)
        b = toward(cx, cy, nx, ny)
        segs.append((a, (cx, cy), b))
    d = f"M{num(segs[0][2][0])} {num(segs[0][2][1])}"
    for i in range(1, n + 1):
        a, c, b = segs[i % n]
        d += f" L{num(a[0])} {num(a[1])} Q{num(c[0])} {num(c[1])} {num(b[0])} {num(b[1])}"
    return d + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ellipse_arc_points(cx, cy, rx, ry, a0, a1, steps=12):
    """Points on an ellipse from angle a0 to a1 (degrees, y down): patches that follow a body edge."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


class Svg:
    """One SVG document. Gradients get ids that are unique inside the document."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._next = 0

    def _id(self, stem):
        self._next += 1
        return f"{stem}{self._next}"

    # Gradients are always in user space: the rasteriser gets bounding-box units wrong.
    def linear(self, stops, x1, y1, x2, y2):
        gid = self._id("l")
        units = ' gradientUnits="userSpaceOnUse"'
        s = "".join(_stop(o, c, a) for o, c, a in _stops(stops))
        ends = f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"'
        self.defs.append(f'<linearGradient id="{gid}" {ends}{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx, cy, r):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"'
        s = "".join(_stop(o, c, a) for o, c, a in _stops(stops))
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{units}>{s}</radialGradient>')
        return f"url(#{gid})"

    def add(self, *items):
        for it in items:
            self.body.append(it.xml() if isinstance(it, Shape) else it)

    def outlined(self, shapes, ow=3, color=INK):
        """Draws a set of shapes as one silhouette: one dark rim around all, then the fills."""
        shapes = [s for s in shapes if s is not None]
        for s in shapes:
            self.body.append(s.outline_xml(ow, color))
        for s in shapes:
            self.body.append(s.xml())

    def shadow(self, shapes, dx=0, dy=4, color=INK, opacity=0.25, grow=0):
        """The soft drop shadow of the look: a darker, see-through copy moved down."""
        self.open(f"translate({num(dx)} {num(dy)})", opacity=opacity)
        for s in shapes:
            if s is None:
                continue
            if s.is_line():
                self.body.append(s.xml(stroke=color, stroke_width=float(s.a.get("stroke_width", 1)) + 2 * grow,
                                       opacity=None, stroke_dasharray=None))
            else:
                self.body.append(s.xml(fill=color, stroke=color if grow else None,
                                       stroke_width=2 * grow if grow else None, opacity=None, fill_opacity=None))
        self.close()

    def open(self, transform=None, opacity=None):
        self.body.append(f"<g {attrs({'transform': transform, 'opacity': opacity})}>".replace("<g >", "<g>"))

    def close(self):
        self.body.append("</g>")

    def render(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" height="{num(self.h)}" '
                f'viewBox="0 0 {num(self.w)} {num(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return "\n".join([head] + ([defs] if defs else []) + self.body + ["</svg>", ""])


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def _stop(offset, color, alpha):
    op = f' stop-opacity="{num(alpha)}"' if alpha != 1 else ""
    return f'<stop offset="{num(offset)}" stop-color="{color}"{op}/>'


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#{:02X}{:02X}{:02X}".format(*(max(0, min(255, round(v))) for v in (r, g, b)))


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)
