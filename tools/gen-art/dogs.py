"""The dogs: one picture per level, drawn from a table of traits.

Each level changes at least two of coat, ears, pattern and accessory; the accessories grow
grander with the level and the top levels glow. The dog faces left; the game mirrors it.
Canvas: 100 x 100 px, feet near the bottom, head upper left.
"""

import math
from dataclasses import dataclass

from palette import PALETTE as P
from svgkit import (INK, Svg, circle, darken, ellipse, ellipse_arc_points, lighten, line_path, mix, path,
                    poly_d, rect, rounded_poly_d, star_points)

SIZE = 100
HEAD = (40, 46, 28, 24)  # cx, cy, rx, ry
BODY = (62, 70, 26, 19)
CHEST = (44, 72, 14, 12)
OW = 3  # outline width of the dog itself
OW_ACC = 2.2  # thinner outline for accessories


@dataclass(frozen=True)
class Dog:
    coat: object  # one colour, or a list of colours from top to bottom
    light: str  # muzzle, chest, belly
    patch: str  # markings and ears
    ears: str  # floppy, pointy, round, bat, long, fold, fluffy
    tail: str = "up"  # up, curl, plume
    pattern: tuple = ()  # chest, belly, socks, spots, eyepatch, cap, saddle, blaze, hearts, stars
    acc: tuple = ()  # (name, colour) pairs, drawn in order
    glow: str = None  # colour of the halo of light behind the top levels
    tongue: bool = False
    sparkle: bool = False  # star-shaped eye highlights


R, B, G, Y, O, PU, PK = P["red"], P["blue"], P["green"], P["gold"], P["orange"], P["purple"], P["pink"]

# One row per level, level 1 first.
LEVELS = [
    Dog("#F3DDB3", "#FFF6E3", "#D9B27C", "floppy"),
    Dog("#E3AE72", "#FFF1DC", "#B97D45", "pointy", "curl", ("chest",), tongue=True),
    Dog("#FAF6EE", "#FFFFFF", "#A0673A", "floppy", pattern=("eyepatch",)),
    Dog("#CF8A4E", "#FFF1DC", "#8E5428", "fold", pattern=("chest", "socks"), acc=(("collar", R),)),
    Dog("#B3B7C2", "#EEF0F4", "#6E7380", "round", pattern=("spots",), acc=(("collar", B), ("tag", Y))),
    Dog("#5A5463", "#F4F1EA", "#3C3744", "bat", pattern=("chest", "blaze", "socks"), acc=(("collar", G),)),
    Dog("#EE8D3E", "#FFF3E0", "#C0652A", "pointy", "curl", ("chest",), acc=(("bandana", R),)),
    Dog("#7A4B2C", "#C9936A", "#573219", "long", pattern=("belly",), acc=(("bandana", B),)),
    Dog("#F2C25E", "#FFF3D0", "#D39A2E", "floppy", pattern=("belly",), acc=(("bandana", G),), tongue=True),
    Dog("#F9E9F0", "#FFFFFF", "#F2B8CF", "fluffy", "plume", acc=(("bow", PK),)),
    Dog("#F5B385", "#FFF0E3", "#D98855", "fold", pattern=("cap",), acc=(("collar", PU), ("bow", PU))),
    Dog("#FFFFFF", "#FFFFFF", "#3F3A45", "floppy", pattern=("spots",), acc=(("collar", R), ("tag", Y), ("bow", R))),
    Dog("#A9BFD6", "#EEF4FA", "#6F88A4", "pointy", "curl", ("cap", "chest"), acc=(("cap_hat", O),)),
    Dog("#F3E6CF", "#FFFFFF", "#9A5E32", "long", pattern=("saddle", "cap"), acc=(("party_hat", B),)),
    Dog("#F7A8C4", "#FFE3EE", "#E27AA2", "round", pattern=("hearts",), acc=(("beanie", "#5FD3A8"),)),
    Dog("#A86F4C", "#F1D7BE", "#7B4A2E", "floppy", pattern=("belly",), acc=(("collar", O), ("glasses", INK))),
    Dog("#F9DD6C", "#FFF7D6", "#D9AE2E", "pointy", "curl", ("chest",), acc=(("bandana", O), ("sunglasses", INK))),
    Dog("#C6AEF2", "#F3ECFF", "#9D82D6", "bat", pattern=("spots",), acc=(("bowtie", R), ("captain_hat", "#2F4A7A"))),
    Dog("#8ECFF5", "#E8F7FF", "#BFE6FF", "fluffy", "plume", ("belly",), acc=(("scarf", R), ("top_hat", "#3C3744"))),
    Dog("#FFC3A0", "#FFF0E6", "#EE9466", "fold", pattern=("eyepatch",), acc=(("scarf", G), ("beanie", G))),
    Dog("#FF9385", "#FFE6E1", "#D9605A", "pointy", pattern=("chest", "socks"),
        acc=(("scarf", B), ("glasses", INK), ("mortarboard", "#3C3744"))),
    Dog("#6F73D8", "#DADCFF", "#4E52B0", "floppy", pattern=("belly",),
        acc=(("cape", R), ("collar", Y), ("bicorne", "#2F4A7A"))),
    Dog("#4DC2B6", "#DDF7F3", "#2F9A8F", "bat", pattern=("cap",), acc=(("cape", PU), ("bowtie", PU), ("monocle", Y),
                                                                       ("top_hat", "#3C3744"))),
    Dog("#E86C9A", "#FFE0EC", "#C04A77", "long", pattern=("hearts",), acc=(("cape", Y), ("tiara", Y))),
    Dog("#E0505A", "#FFE0DE", "#B43238", "pointy", "curl", ("chest",), acc=(("collar", Y), ("crown", Y))),
    Dog("#9B5DE5", "#EFE3FF", "#7440B8", "round", pattern=("belly",),
        acc=(("bubbles", "#BFE6FF"), ("cape", R), ("tiara", Y), ("bow", PK))),
    Dog("#2E3A59", "#D8E0F0", "#1E2740", "floppy", pattern=("chest", "stars"), acc=(("cape", Y), ("helmet", "#BFE6FF")),
        glow="#8FB8FF"),
    Dog("#FFFFFF", "#FFFFFF", "#D6E2F0", "fluffy", "plume", acc=(("wings", "#FFFFFF"), ("bow", B)), glow="#BFE6FF"),
    Dog("#BFE3FF", "#F2FAFF", "#8CC3EE", "floppy", pattern=("belly",), acc=(("wings", "#FFFFFF"), ("collar", Y)),
        glow="#FFF1A8", sparkle=True),
    Dog("#FFF0F6", "#FFFFFF", "#F5C1D6", "long", pattern=("hearts",),
        acc=(("aura", "#FFFFFF"), ("wings", "#FFFFFF"), ("halo", Y)), glow="#FFE066", sparkle=True),
    Dog("#3A4478", "#DCE3FF", "#262E57", "pointy", "plume", ("stars", "chest"),
        acc=(("aura", "#FFFFFF"), ("scarf", "#8FB8FF"), ("moon", Y)), glow="#9CB8FF", sparkle=True),
    Dog(["#FFE07A", "#FFB800"], "#FFF6D6", "#E09A00", "floppy", "curl", ("belly",),
        acc=(("aura", Y), ("wings", "#FFFFFF"), ("cape", R), ("collar", R), ("crown", Y)), glow="#FFD84A",
        sparkle=True),
    Dog("#FFB443", "#FFF2D6", "#E08A1E", "pointy", "curl", ("chest",),
        acc=(("wings", "#FFF6E0"), ("collar", R), ("halo", Y)), glow="#FFC766", sparkle=True),
    Dog("#3FBF7F", "#E0FFEF", "#2A9660", "bat", pattern=("belly", "socks"),
        acc=(("wings", "#F0FFF6"), ("scarf", Y), ("halo", Y)), glow="#9CF5C4", sparkle=True),
    Dog("#3F7FE0", "#E0ECFF", "#2A5DB0", "floppy", pattern=("chest",),
        acc=(("wings", "#FFFFFF"), ("cape", "#FFFFFF"), ("halo", Y)), glow="#9CC8FF", sparkle=True),
    Dog("#4B3F9E", "#DCD6FF", "#2E2570", "pointy", pattern=("stars", "chest"),
        acc=(("aura", Y), ("wings", "#E6E0FF"), ("crown", Y)), glow="#A894FF", sparkle=True),
    Dog(["#9EF0D0", "#B89CFF"], "#F2FFFB", "#7FD6B8", "round", "plume", ("belly",),
        acc=(("aura", "#FFFFFF"), ("wings", "#FFFFFF"), ("halo", Y)), glow="#B8FFE8", sparkle=True),
    Dog(["#FFD24A", "#FF6A3D"], "#FFF3D6", "#E0502A", "bat", "curl", ("chest",),
        acc=(("aura", Y), ("cape", R), ("crown", Y)), glow="#FF9E4A", sparkle=True),
    Dog(["#FF9AA2", "#FFDAC1", "#E2F0CB", "#B5EAD7", "#C7CEEA"], "#FFFFFF", "#F08A9A", "fluffy", "plume",
        acc=(("aura", Y), ("wings", "#FFFFFF"), ("halo", Y)), glow="#FFD6F0", sparkle=True),
    Dog("#E6EEF5", "#FFFFFF", "#AEBED0", "pointy", pattern=("chest", "socks"),
        acc=(("aura", "#FFFFFF"), ("wings", "#FFFFFF"), ("cape", B), ("crown", "#E6EEF5")), glow="#D6F0FF",
        sparkle=True),
]


def sprite_name(level):
    return f"dog_{level:02d}"


def _fur(svg, coat):
    if isinstance(coat, str):
        return svg.linear([(0, lighten(coat, 0.22)), (0.6, coat), (1, darken(coat, 0.06))], 0, 20, 0, 92)
    n = len(coat)
    return svg.linear([(i / (n - 1), c) for i, c in enumerate(coat)], 0, 20, 0, 92)


def _base(coat):
    return coat if isinstance(coat, str) else mix(coat[0], coat[-1], 0.5)


def _luma(c):
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _mirror(points, axis=40):
    return [(2 * axis - x, y) for x, y in points]


def _mirror_d(d, axis=40):
    """Mirrors an absolute path of M/L/Q/C/Z with space-separated pairs across x = axis."""
    out, pair = [], True
    for t in d.split():
        if t[0].isalpha():
            out.append(t[0])
            t = t[1:]
            pair = True
            if not t:
                continue
        v = float(t)
        out.append(f"{2 * axis - v:.2f}".rstrip("0").rstrip(".") if pair else t)
        pair = not pair
    return " ".join(out)


# --- ears -------------------------------------------------------------------------------------

def _ears(t):
    """Returns (shapes behind the head, their inner details, shapes in front of the head)."""
    ec = t.patch
    inner = mix(ec, P["blush"], 0.45)
    if t.ears == "pointy":
        left = [(14, 42), (17, 11), (37, 26)]
        shapes = [path(rounded_poly_d(left, 4), ec), path(rounded_poly_d(_mirror(left, 40), 4), ec)]
        il = [(19, 34), (20.5, 18), (31, 27)]
        details = [path(rounded_poly_d(il, 3), inner), path(rounded_poly_d(_mirror(il, 40), 3), inner)]
        return shapes, details, []
    if t.ears == "round":
        return ([circle(18, 25, 10, ec), circle(62, 25, 10, ec)],
                [circle(18, 25, 5.5, inner), circle(62, 25, 5.5, inner)], [])
    if t.ears == "bat":
        return ([ellipse(17, 20, 10, 17, ec, transform="rotate(-22 17 20)"),
                 ellipse(63, 20, 10, 17, ec, transform="rotate(22 63 20)")],
                [ellipse(17.5, 21, 5, 11, inner, transform="rotate(-22 17.5 21)"),
                 ellipse(62.5, 21, 5, 11, inner, transform="rotate(22 62.5 21)")], [])
    if t.ears == "floppy":
        d = "M19 29 C8 31 3 47 7 59 C11 66 19 63 21 55 C23 47 24 37 23 31 Z"
        return [], [], [path(d, ec), path(_mirror_d(d, 40.5), ec)]
    if t.ears == "long":
        d = "M19 29 C6 33 3 62 7 74 C11 81 20 79 21 70 C22 57 24 41 23 32 Z"
        return [], [], [path(d, ec), path(_mirror_d(d, 40.5), ec)]
    if t.ears == "fold":
        base = [(15, 40), (19, 16), (36, 27)]
        flap = [(16, 21), (34, 25), (22, 37)]
        return ([path(rounded_poly_d(base, 4), ec), path(rounded_poly_d(_mirror(base), 4), ec)], [],
                [path(rounded_poly_d(flap, 3.5), darken(ec, 0.08)),
                 path(rounded_poly_d(_mirror(flap), 3.5), darken(ec, 0.08))])
    if t.ears == "fluffy":
        puffs = [circle(12, 42, 8.5, ec), circle(9, 54, 8.5, ec), circle(13, 65, 7.5, ec)]
        puffs += [circle(80 - s.a["cx"], s.a["cy"], s.a["r"], ec) for s in puffs]
        return [], [], puffs
    raise ValueError(t.ears)


# --- body parts -------------------------------------------------------------------------------

def _tail(t, color):
    if t.tail == "curl":
        return line_path("M82 62 C95 63 99 47 89 45 C82 44 83 53 89 53", color, 7)
    if t.tail == "plume":
        return ellipse(90, 52, 8, 13, color, transform="rotate(28 90 52)")
    return line_path("M83 66 Q97 60 93 45", color, 8)


def _body_patterns(t):
    cx, cy, rx, ry = BODY
    out = []
    for p in t.pattern:
        if p == "chest":
            out.append(ellipse(44, 75, 9, 8, t.light))
        elif p == "belly":
            out.append(ellipse(63, 82, 15, 6, t.light))
        elif p == "spots":
            out += [ellipse(75, 60, 5.5, 4.2, t.patch), circle(83, 72, 3.6, t.patch), circle(66, 81, 3.2, t.patch)]
        elif p == "saddle":
            pts = ellipse_arc_points(cx, cy, rx, ry, 215, 335)
            d = (poly_d(pts, closed=False) + f" Q{cx + 8} {cy + 2} {cx} {cy - 4}"
                 f" Q{cx - 12} {cy - 8} {pts[0][0]:.2f} {pts[0][1]:.2f} Z")
            out.append(path(d, t.patch))
        elif p == "hearts":
            out += [_heart(74, 62, 4.5, t.patch), _heart(66, 80, 3.5, t.patch), _heart(84, 74, 3, t.patch)]
        elif p == "stars":
            out += [path(poly_d(star_points(74, 62, 3.6, 1.5)), "#FFF3B0"),
                    path(poly_d(star_points(83, 74, 2.6, 1.1)), "#FFFFFF"),
                    path(poly_d(star_points(64, 82, 2.4, 1)), "#FFF3B0")]
    return out


def _heart(cx, cy, s, color):
    d = (f"M{cx} {cy + s} C{cx - s * 1.6} {cy - s * 0.1} {cx - s * 0.9} {cy - s * 1.3} {cx} {cy - s * 0.45} "
         f"C{cx + s * 0.9} {cy - s * 1.3} {cx + s * 1.6} {cy - s * 0.1} {cx} {cy + s} Z")
    return path(d, color)


def _head_patterns(t):
    hx, hy, hrx, hry = HEAD
    out = []
    for p in t.pattern:
        if p == "eyepatch":
            out.append(ellipse(47.5, 44.5, 9.5, 9, t.patch))
        elif p == "cap":
            pts = ellipse_arc_points(hx, hy, hrx, hry, 192, 348)
            end, start = pts[-1], pts[0]
            d = (poly_d(pts, closed=False) + f" Q{hx + 14} {hy - 14} {hx - 3} {hy - 6}"
                 f" Q{hx - 18} {hy - 14} {start[0]:.2f} {start[1]:.2f} Z")
            out.append(path(d, t.patch))
        elif p == "blaze":
            out.append(ellipse(37, 36, 3.5, 10, t.light))
        elif p == "stars":
            out.append(path(poly_d(star_points(55, 31, 3, 1.2)), "#FFF3B0"))
    return out


def _face(svg, t):
    items = []
    items.append(ellipse(37, 57, 11.5, 7.8, t.light))  # muzzle
    items += [ellipse(18.5, 56, 4.2, 2.7, P["blush"], opacity=0.6), ellipse(56, 56, 4.2, 2.7, P["blush"], opacity=0.6)]
    rim = lighten(_base(t.coat), 0.55) if _luma(_base(t.coat)) < 0.3 else None
    for ex in (27, 47):
        # dark coats get a light rim so the eyes still read at a glance
        items.append(ellipse(ex, 46, 4.9, 5.9, INK, stroke=rim, stroke_width=1.8 if rim else None))
        if t.sparkle:
            items.append(path(poly_d(star_points(ex + 1.6, 43.4, 2.8, 0.9, 4, -90)), "#FFFFFF"))
        else:
            items.append(circle(ex + 1.7, 43.6, 2.1, "#FFFFFF"))
        items.append(circle(ex - 1.3, 48.6, 0.95, "#FFFFFF"))
    if t.tongue:
        items.append(path("M34.6 59.2 Q37 67 39.6 59.4 Z", P["tongue"], stroke=INK, stroke_width=1.2,
                          stroke_linejoin="round"))
    items.append(path("M32.3 52.2 Q37 49.4 41.7 52.2 Q41.2 55.8 37 56.3 Q32.8 55.8 32.3 52.2 Z", INK))
    items.append(ellipse(35.6, 51.9, 1.5, 0.8, "#FFFFFF", opacity=0.8))
    items.append(line_path("M37 56 L37 58.2 M37 58.2 Q34.6 61 32 59.2 M37 58.2 Q39.4 61 42 59.2", INK, 1.7))
    svg.add(*items)


# --- accessories ------------------------------------------------------------------------------

def _acc_shapes(name, c, svg):
    """Shapes of one accessory, outlined as one piece. Returns (outlined shapes, details)."""
    if name == "collar":
        return [line_path("M18 66 Q40 84 62 66", c, 5.5)], []
    if name == "tag":
        return [circle(40, 80, 3.8, c)], [circle(39, 79, 1.2, "#FFFFFF", opacity=0.8)]
    if name == "bandana":
        body = path("M17 61 Q39 79 61 61 L45 86 Q39 91 33 86 Z", c)
        dots = [circle(x, y, 1.6, lighten(c, 0.7)) for x, y in ((31, 74), (39, 78), (47, 74), (39, 85), (24, 67),
                                                                 (54, 67))]
        return [body], dots
    if name == "bow":
        lobes = [path(rounded_poly_d([(57, 21), (46, 12), (46, 30)], 3), c),
                 path(rounded_poly_d([(57, 21), (68, 12), (68, 30)], 3), c), circle(57, 21, 4, darken(c, 0.1))]
        return lobes, [circle(50, 17, 1.5, lighten(c, 0.6)), circle(64, 17, 1.5, lighten(c, 0.6))]
    if name == "bowtie":
        return [path(rounded_poly_d([(39, 69), (28, 63), (28, 76)], 2.5), c),
                path(rounded_poly_d([(39, 69), (50, 63), (50, 76)], 2.5), c), circle(39, 69, 3.4, darken(c, 0.15))], []
    if name == "cap_hat":
        dome = path("M14 33 C13 9 66 7 65 31 Q40 21 14 33 Z", c)
        brim = ellipse(11, 33, 12, 3.8, darken(c, 0.12), transform="rotate(-10 11 33)")
        button = circle(40, 11, 2.6, darken(c, 0.15))
        return [brim, dome], [button, line_path("M40 13 Q37 20 36 26", lighten(c, 0.35), 1.6)]
    if name == "party_hat":
        cone = path(rounded_poly_d([(25, 27), (55, 23), (41, 0)], 2.5), c)
        stripes = [path(poly_d([(29, 20.5), (50, 17.6), (47.3, 13.2), (32.6, 15.2)]), "#FFFFFF", opacity=0.85),
                   path(poly_d([(35.4, 10.6), (45.3, 9.3), (43.4, 6.2), (38, 6.9)]), "#FFFFFF", opacity=0.85)]
        return [cone, circle(41, 1.5, 4.2, P["gold"])], stripes
    if name == "beanie":
        dome = path("M13 34 C11 6 69 6 67 34 Z", c)
        band = path("M12 35 Q40 25 68 35 L68 27 Q40 17 12 27 Z", darken(c, 0.12))
        ribs = line_path("M22 29 L22 23 M31 26 L31 20 M40 25 L40 19 M49 26 L49 20 M58 29 L58 23", lighten(c, 0.25), 1.4)
        return [dome, band, circle(40, 7, 6, lighten(c, 0.55))], [ribs]
    if name == "captain_hat":
        dome = path("M15 31 C13 11 67 9 65 30 Z", "#FFFFFF")
        band = path("M14 32 Q40 24 66 32 L66 25 Q40 17 14 25 Z", c)
        visor = path("M15 30 Q5 30 3 36 Q16 38 32 32 Z", INK)
        return [dome, band, visor], [circle(40, 21, 3.4, P["gold"], stroke=INK, stroke_width=1.4)]
    if name == "moon":
        return [path(crescent_d(66, 11, 10, 4.5, -3.5, 8.5), c)], [circle(60.5, 9, 1.4, "#FFFFFF", opacity=0.8)]
    if name == "top_hat":
        return [ellipse(40, 24, 23, 5, c), rect(27, 1, 26, 22, c, 3)], [rect(27, 15, 26, 5, P["red"]),
                                                                          rect(30, 4, 3, 9, lighten(c, 0.3), 1.5)]
    if name == "glasses":
        return [], [circle(27, 46, 8.2, "#FFFFFF", fill_opacity=0.25, stroke=c, stroke_width=2.4),
                    circle(47, 46, 8.2, "#FFFFFF", fill_opacity=0.25, stroke=c, stroke_width=2.4),
                    line_path("M35.2 45 Q37 42.5 38.8 45", c, 2.2), line_path("M18.8 44.5 L13 42.5", c, 2.2),
                    line_path("M55.2 44.5 L63 42", c, 2.2)]
    if name == "sunglasses":
        lens = "#2B2838"
        lenses = [rect(17, 40, 19, 12, lens, 5.5), rect(38, 40, 19, 12, lens, 5.5),
                  line_path("M35 43 L39 43", lens, 2.5)]
        shine = [line_path("M21 43.5 L25 43.5", "#FFFFFF", 1.6, opacity=0.8),
                 line_path("M42 43.5 L46 43.5", "#FFFFFF", 1.6, opacity=0.8)]
        return lenses, shine + [line_path("M17 43 L12 41", INK, 2), line_path("M57 43 L63 41", INK, 2)]
    if name == "scarf":
        band = line_path("M17 62 Q39 80 61 62", c, 9)
        tail = path("M47 69 Q53 79 50 89 L59 89 Q61 77 56 68 Z", c)
        stripes = [line_path("M17 62 Q39 80 61 62", lighten(c, 0.75), 9, stroke_dasharray="4 5", stroke_linecap="butt"),
                   line_path("M51 80 L58 80 M50.5 85 L58.6 85", lighten(c, 0.75), 2.2, stroke_linecap="butt")]
        return [tail, band], stripes
    if name == "crown":
        pts = [(24, 26), (22, 7), (31.5, 16), (40, 3), (48.5, 16), (58, 7), (56, 26)]
        gold = svg.linear([(0, lighten(c, 0.45)), (1, darken(c, 0.12))], 0, 3, 0, 26)
        shapes = [path(rounded_poly_d(pts, 2), gold), circle(22, 7, 2.6, gold), circle(40, 3, 2.8, gold),
                  circle(58, 7, 2.6, gold)]
        gems = [circle(40, 20, 3, P["red"]), circle(30, 21.5, 2.1, P["blue"]), circle(50, 21.5, 2.1, P["green"]),
                circle(39, 19, 1, "#FFFFFF", opacity=0.8)]
        return shapes, gems
    if name == "mortarboard":
        board = path(poly_d([(14, 17), (41, 8), (68, 17), (41, 26)]), c)
        cap = path("M25 23 L25 31 Q41 37 57 31 L57 23 Q41 29 25 23 Z", darken(c, 0.1))
        tassel = [line_path("M41 17 Q60 20 63 30", P["gold"], 2.2), circle(63, 32, 3, P["gold"])]
        return [cap, board], tassel + [circle(41, 17, 2, P["gold"])]
    if name == "bicorne":
        hat = path("M8 30 Q14 8 40 10 Q66 8 72 30 Q56 22 40 24 Q24 22 8 30 Z", c)
        return [hat], [line_path("M14 26 Q40 16 66 26", P["gold"], 2.2), circle(40, 15, 3.4, P["gold"])]
    if name == "monocle":
        return [], [circle(47, 46, 8.6, "#FFFFFF", fill_opacity=0.3, stroke=c, stroke_width=2.8),
                    line_path("M47 54.6 Q52 64 46 72", c, 1.6)]
    if name == "tiara":
        pts = [(24, 27), (27, 18), (33, 23), (40, 12), (47, 23), (53, 18), (56, 27)]
        band = path(rounded_poly_d(pts, 1.5), c)
        return [band], [_heart(40, 21, 3.6, P["pink"]), circle(28, 22, 1.6, "#FFFFFF"), circle(52, 22, 1.6, "#FFFFFF")]
    if name == "bubbles":
        spots = [(9, 20, 8), (86, 14, 9), (92, 42, 6), (6, 58, 5.5), (72, 4, 3.5)]
        return [], [circle(x, y, r, c, fill_opacity=0.35, stroke=darken(c, 0.35), stroke_width=1.6) for x, y, r in spots] + [
            circle(x - r * 0.35, y - r * 0.35, r * 0.28, "#FFFFFF", opacity=0.9) for x, y, r in spots]
    if name == "helmet":
        glass = circle(40, 44, 33, c, fill_opacity=0.18, stroke="#FFFFFF", stroke_width=3.2)
        return [], [circle(40, 44, 34.8, "none", stroke=INK, stroke_width=2.4), glass,
                    path("M20 30 Q26 18 38 15", "none", stroke="#FFFFFF", stroke_width=3, opacity=0.9),
                    rect(34, 6.5, 12, 6, P["red"], 2.5, stroke=INK, stroke_width=1.8)]
    if name == "halo":
        return [], [ellipse(40, 8.5, 15, 4.3, "none", stroke=INK, stroke_width=5.4),
                    ellipse(40, 8.5, 15, 4.3, "none", stroke=c, stroke_width=2.8),
                    ellipse(36, 5.8, 5, 1, "#FFFFFF", opacity=0.85)]
    raise ValueError(name)


def crescent_d(cx, cy, r_out, dx, dy, r_in):
    """A crescent: the outer circle less an inner one moved by (dx, dy); drawn as two arcs."""
    d = math.hypot(dx, dy)
    a = (r_out * r_out - r_in * r_in + d * d) / (2 * d)
    h = math.sqrt(max(r_out * r_out - a * a, 0))
    ux, uy = dx / d, dy / d
    px, py = cx + a * ux, cy + a * uy
    p1 = (px - h * uy, py + h * ux)
    p2 = (px + h * uy, py - h * ux)
    return (f"M{p1[0]:.2f} {p1[1]:.2f} A{r_out} {r_out} 0 1 1 {p2[0]:.2f} {p2[1]:.2f} "
            f"A{r_in} {r_in} 0 1 0 {p1[0]:.2f} {p1[1]:.2f} Z")


def _wing(c):
    d = ("M60 60 C57 42 68 26 88 21 C95 19 99 25 94 30 C99 32 98 38 92 40 C97 43 95 49 88 50 "
         "C90 55 84 59 77 58 C72 62 64 64 60 60 Z")
    feathers = line_path("M70 50 Q78 44 88 40 M67 43 Q76 35 90 30 M73 56 Q80 53 85 50", darken(c, 0.12), 1.6)
    return path(d, c), feathers


def _cape(c):
    d = ("M50 56 C62 49 80 50 88 58 C95 68 95 80 93 91 Q87 87 81 91 Q75 87 69 91 Q63 87 57 91 "
         "C55 80 52 67 50 56 Z")
    return path(d, c), line_path("M58 58 C70 56 82 58 87 64", lighten(c, 0.35), 2)


def _aura(svg, c):
    spots = [(8, 14, 5.5), (93, 12, 4.5), (95, 76, 3.8), (6, 84, 4), (72, 4, 3)]
    for x, y, r in spots:
        s = path(poly_d(star_points(x, y, r, r * 0.45)), c)
        svg.outlined([s], ow=1.4)
        svg.add(circle(x, y, r * 0.25, "#FFFFFF"))


# --- the whole dog ----------------------------------------------------------------------------

def draw_dog(svg, t):
    accs = dict(t.acc)
    fur = _fur(svg, t.coat)
    base = _base(t.coat)
    shade = darken(base, 0.12)
    if t.glow:
        svg.add(circle(50, 52, 50, svg.radial([(0, t.glow, 0.95), (0.55, t.glow, 0.55), (1, t.glow, 0)], 50, 52, 50)))
    if "aura" in accs:
        _aura(svg, accs["aura"])
    if "bubbles" in accs:
        svg.add(*_acc_shapes("bubbles", accs["bubbles"], svg)[1])
    svg.add(ellipse(57, 92.5, 33, 5.5, INK, opacity=0.25))  # ground shadow
    if "wings" in accs:
        far, _ = _wing(darken(accs["wings"], 0.1))
        svg.open("translate(-9 -3) rotate(-8 60 60)")
        svg.outlined([far])
        svg.close()
    svg.outlined([_tail(t, shade if t.tail != "plume" else t.patch)])
    # back legs, body and chest read as one chubby shape
    svg.outlined([rect(58, 77, 11, 15.5, shade, 5.5), rect(72, 76, 11, 16.5, shade, 5.5),
                  ellipse(*BODY, fur), ellipse(*CHEST, fur)])
    svg.add(*_body_patterns(t))
    if "wings" in accs:
        near, feathers = _wing(accs["wings"])
        svg.outlined([near])
        svg.add(feathers)
    if "cape" in accs:
        cape, lining = _cape(accs["cape"])
        svg.outlined([cape])
        svg.add(lining)
    legs = [rect(30, 78, 11, 14.5, fur, 5.5), rect(44, 79, 11, 13.5, fur, 5.5)]
    svg.outlined(legs)
    if "socks" in t.pattern:
        svg.add(rect(30.5, 86.5, 10, 5.5, t.light, 2.8), rect(44.5, 86.5, 10, 5.5, t.light, 2.8))
    svg.add(line_path("M35.5 92 L35.5 89 M49.5 92 L49.5 89", darken(base, 0.3), 1.2))  # toes
    behind, inner, front = _ears(t)
    if behind:
        svg.outlined(behind)
        svg.add(*inner)
    under_head = ("collar", "tag")
    for name, c in t.acc:
        if name in under_head:
            shapes, details = _acc_shapes(name, c, svg)
            svg.outlined(shapes, ow=OW_ACC)
            svg.add(*details)
    head = [ellipse(*HEAD, fur)]
    if t.ears == "fluffy":
        head += [circle(32, 23, 9, t.patch), circle(48, 22, 9, t.patch), circle(40, 16, 9, t.patch)]
    svg.outlined(head)
    if t.ears == "fluffy":
        svg.add(circle(40, 14.5, 3, lighten(t.patch, 0.5), opacity=0.8))
    svg.add(*_head_patterns(t))
    _face(svg, t)
    if front:
        svg.outlined(front)
    for name, c in t.acc:
        if name in ("wings", "cape", "aura", "bubbles") + under_head:
            continue
        shapes, details = _acc_shapes(name, c, svg)
        if shapes:
            svg.outlined(shapes, ow=OW_ACC)
        svg.add(*details)


def check_levels():
    """Neighbouring levels must differ in at least two of coat, ears, pattern and accessories,
    so that a merge always shows a new dog."""
    for lv in range(1, len(LEVELS)):
        a, b = LEVELS[lv - 1], LEVELS[lv]
        changed = sum(x != y for x, y in ((a.coat, b.coat), (a.ears, b.ears), (a.pattern, b.pattern), (a.acc, b.acc)))
        if changed < 2:
            raise ValueError(f"dog levels {lv} and {lv + 1} look too alike")


def make_dog(level):
    svg = Svg(SIZE, SIZE)
    draw_dog(svg, LEVELS[level - 1])
    return svg.render()


def all_dogs():
    return {f"Animals/{sprite_name(lv)}": make_dog(lv) for lv in range(1, len(LEVELS) + 1)}
