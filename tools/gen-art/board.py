"""The island and the sea: tile grounds, the seam patch, the sea backdrop and its decoration.

Tiles sit on a plain grid, 82 x 65 px apart (the board's 0.82 x 0.65 world units at 100 px per
unit), and a ground is drawn 10 px below its tile's centre. Rows higher on screen draw behind
lower ones, so each ground has a grass top that overlaps its neighbours a little and a sand and
dirt rim that only shows along the island's lower edge.
"""

from palette import PALETTE as P
from svgkit import INK, Svg, circle, darken, ellipse, lighten, line_path, path, rect, rounded_poly_d

TILE_W, TILE_H = 96, 90  # ground picture size; the tile centre is at (48, 35) in it
PITCH_X, PITCH_Y = 82, 65
GRASS = (3, 1, 90, 69)  # x, y, w, h of the grass top
RIM_DEPTH = 17
RIM_LINE = "#6B4423"


def _rim(svg, fill_top, fill_low):
    x, y, w, h = GRASS
    low = svg.linear([(0, fill_top), (0.45, fill_top), (0.5, fill_low), (1, darken(fill_low, 0.12))], 0, y + h - 14,
                     0, y + h + RIM_DEPTH)
    svg.add(rect(x, y + 30, w, h - 30 + RIM_DEPTH, low, 16, stroke=RIM_LINE, stroke_width=3))


def _tufts(color, spots):
    d = " ".join(f"M{x} {y} l2 -4.5 l2 4.5 M{x + 2} {y} l0 0" for x, y in spots)
    return line_path(d, color, 1.8)


def make_stage():
    svg = Svg(TILE_W, TILE_H)
    draw_stage(svg)
    return svg.render()


def draw_stage(svg):
    """An open tile: a cushion of grass on a sand and dirt rim."""
    _rim(svg, P["sand"], P["dirt"])
    x, y, w, h = GRASS
    svg.add(rect(x, y, w, h, P["grass"], 14, stroke=P["grass_shade"], stroke_width=2.5))
    svg.add(path(f"M{x + 12} {y + 7} Q{x + 30} {y + 3} {x + 50} {y + 5}", "none", stroke=P["grass_light"],
                 stroke_width=4, stroke_linecap="round"))
    svg.add(_tufts(P["grass_shade"], [(16, 52), (24, 57), (70, 20), (77, 24)]))
    svg.add(circle(74, 52, 2.2, "#FFFFFF"), circle(74, 52, 0.9, P["gold"]))


def make_near_house():
    """Laid over the grass of a tile that counts as beside a house while a dog is dragged: a gold
    frame with a brown rim (read by its shape, not only its colour) round a soft gold wash."""
    svg = Svg(TILE_W, TILE_H)
    x, y, w, h = GRASS
    svg.add(rect(x + 3, y + 3, w - 6, h - 6, P["gold"], 12, opacity=0.3))
    svg.add(rect(x + 4, y + 4, w - 8, h - 8, "none", 11, stroke=P["brown"], stroke_width=8))
    svg.add(rect(x + 4, y + 4, w - 8, h - 8, "none", 11, stroke=P["gold"], stroke_width=4.5))
    return svg.render()


def make_closed():
    """A tile still under the sea: a dim sandbar with a few rocks and a plus badge that says it
    can be opened. The game blinks it while a tile point is there to spend."""
    svg = Svg(TILE_W, TILE_H)
    wet_sand = "#BFDCCB"
    _rim(svg, "#A9CBBE", "#7FA3A6")
    x, y, w, h = GRASS
    svg.add(rect(x, y, w, h, wet_sand, 14, stroke="#86AFA9", stroke_width=2.5))
    svg.add(rect(x + 7, y + 7, w - 14, h - 14, "none", 9, stroke="#FFFFFF", stroke_width=2.5,
                 stroke_dasharray="7 6", opacity=0.75))
    for cx, cy, r in ((20, 18, 3.6), (26, 22, 2.2), (77, 56, 3.2)):
        svg.add(ellipse(cx, cy, r * 1.3, r, "#A7B3B8", stroke="#7D8C93", stroke_width=1.4))
    cx, cy = 48, 35
    svg.add(circle(cx, cy + 2.5, 12, INK, opacity=0.2))
    svg.add(circle(cx, cy, 12, P["green"], stroke=INK, stroke_width=2.6))
    svg.add(line_path(f"M{cx - 5.5} {cy} L{cx + 5.5} {cy} M{cx} {cy - 5.5} L{cx} {cy + 5.5}", "#FFFFFF", 3.6))
    return svg.render()


def make_filler():
    """A seam patch of plain grass: laid over the join of two open tiles it makes them one meadow."""
    svg = Svg(48, 36)
    svg.add(rect(2, 2, 44, 32, P["grass"], 14))
    return svg.render()


class _Lcg:
    """A small fixed random source, so the sea comes out the same on every run and Python."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) % (1 << 31)
        return self.s / (1 << 31)

    def range(self, a, b):
        return a + (b - a) * self.next()


def make_sea_background():
    """The sea under the island. Three portrait screens wide: on a wide window the sides are sea too,
    and they fade into the deep sea colour before the edge, where the camera's own colour takes over."""
    panel, h = 900, 1600
    w = panel * 3
    svg = Svg(w, h)
    sea = svg.radial([(0, lighten(P["shallow_sea"], 0.12)), (0.45, P["shallow_sea"]), (1, P["deep_sea"])],
                     w / 2, h * 0.47, h * 0.62)
    svg.add(rect(0, 0, w, h, sea))
    # The middle panel first, as it always was; then the two sides from their own source.
    for seed, x0 in ((20240611, panel), (20261226, 0), (20261227, panel * 2)):
        rnd = _Lcg(seed)
        for row in range(26):
            for col in range(5):
                x = x0 + col * 190 + rnd.range(10, 150) - (60 if row % 2 else 0)
                y = row * 64 + rnd.range(0, 40)
                s = rnd.range(0.7, 1.3)
                d = (f"M{x:.1f} {y:.1f} q{9 * s:.1f} {-7 * s:.1f} {18 * s:.1f} 0 "
                     f"q{9 * s:.1f} {7 * s:.1f} {18 * s:.1f} 0")
                svg.add(path(d, "none", stroke=P["foam"], stroke_width=3.2, stroke_linecap="round",
                             opacity=round(rnd.range(0.18, 0.36), 2)))
        for _ in range(60):
            svg.add(circle(round(x0 + rnd.range(0, panel), 1), round(rnd.range(0, h), 1),
                           round(rnd.range(1.5, 3.2), 1), "#FFFFFF", opacity=round(rnd.range(0.2, 0.45), 2)))
    return svg.render()


def make_wave(kind):
    """Foam crests that drift around the island's edge."""
    if kind == 1:
        svg = Svg(60, 24)
        crest = path("M4 18 Q14 6 26 10 Q34 3 44 8 Q52 6 56 14 Q50 13 44 16 Q36 12 28 17 Q16 13 4 18 Z", P["foam"])
        svg.add(path(crest.a["d"], P["shallow_sea"], transform="translate(0 3)", opacity=0.6), crest)
        svg.add(line_path("M12 13 Q18 10 24 12", "#FFFFFF", 2))
    else:
        svg = Svg(50, 20)
        crest = path("M3 15 Q12 5 23 9 Q33 4 42 9 Q47 11 47 15 Q38 12 30 14 Q20 11 3 15 Z", P["foam"])
        svg.add(path(crest.a["d"], P["shallow_sea"], transform="translate(0 3)", opacity=0.6), crest)
        svg.add(circle(8, 6, 1.8, "#FFFFFF"), circle(45, 5, 1.4, "#FFFFFF"))
    return svg.render()


def make_reef(kind):
    if kind == 1:
        svg = Svg(64, 46)
        svg.add(ellipse(32, 36, 29, 8, P["foam"], opacity=0.75))
        rocks = [path(rounded_poly_d([(8, 36), (12, 20), (24, 12), (34, 18), (38, 36)], 5), P["rock"]),
                 path(rounded_poly_d([(30, 37), (36, 24), (48, 20), (56, 28), (58, 37)], 4), darken(P["rock"], 0.08))]
        svg.shadow(rocks, dy=3)
        svg.outlined(rocks, ow=2.2)
        svg.add(line_path("M16 22 Q20 16 26 15 M41 25 Q45 22 49 23", "#FFFFFF", 2, opacity=0.7))
        svg.add(line_path("M6 38 Q14 34 20 38 M40 39 Q48 35 58 39", "#FFFFFF", 2.2))
    else:
        svg = Svg(58, 50)
        svg.add(ellipse(29, 41, 26, 7, P["foam"], opacity=0.75))
        coral = line_path("M22 40 L22 26 M22 30 Q14 26 13 16 M22 28 Q30 22 30 12 M30 18 Q35 16 37 10", "#FF7E8F", 5.5)
        rock = path(rounded_poly_d([(30, 41), (34, 30), (44, 26), (52, 34), (54, 41)], 4), P["rock"])
        svg.outlined([coral], ow=2)
        svg.outlined([rock], ow=2)
        svg.add(circle(13, 15, 3, "#FFB0BA"), circle(30, 11, 3, "#FFB0BA"), circle(37, 9, 2.4, "#FFB0BA"))
        svg.add(line_path("M8 43 Q16 39 24 43 M36 44 Q44 40 52 43", "#FFFFFF", 2.2))
    return svg.render()


def make_cloud():
    svg = Svg(180, 90)
    puff = [circle(50, 52, 26, "#FFFFFF"), circle(88, 40, 32, "#FFFFFF"), circle(126, 52, 24, "#FFFFFF"),
            rect(30, 50, 120, 28, "#FFFFFF", 14)]
    svg.shadow(puff, dy=5, color=P["deep_sea"], opacity=0.18)
    svg.outlined(puff, ow=2.5, color="#B9DDF2")
    svg.add(rect(34, 62, 112, 12, "#E3F3FC", 6))
    svg.add(path("M70 24 Q84 14 100 18", "none", stroke="#FFFFFF", stroke_width=4, stroke_linecap="round"))
    return svg.render()


def all_board():
    return {
        "stage": make_stage(),
        "terrain2_new": make_closed(),
        "stage_near_house": make_near_house(),
        "filler_island": make_filler(),
        "Sea/sea_background": make_sea_background(),
        "Sea/wave_01": make_wave(1),
        "Sea/wave_02": make_wave(2),
        "Sea/reef_01": make_reef(1),
        "Sea/reef_02": make_reef(2),
        "Sea/cloud_01": make_cloud(),
    }
