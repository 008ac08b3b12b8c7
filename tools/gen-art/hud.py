"""Screen pictures: the video icons, the sweat drops, the level badge plate and the how-to pages."""

import board
import dogs
import items
from palette import PALETTE as P
from svgkit import INK, Svg, circle, darken, ellipse, lighten, line_path, path, poly_d, rect, star_points

# --- video icons --------------------------------------------------------------------------------

def _camera(svg, color):
    """A video camera in a 64 x 64 box."""
    body = rect(6, 20, 36, 28, color, 7)
    lens = path("M40 30 L58 20 L58 48 L40 38 Z", darken(color, 0.1))
    reels = [circle(16, 14, 7, color), circle(32, 14, 7, color)]
    svg.shadow([body, lens] + reels, dy=3)
    svg.outlined(reels + [body, lens])
    svg.add(circle(16, 14, 2.6, "#FFFFFF"), circle(32, 14, 2.6, "#FFFFFF"))
    svg.add(path("M19 27 L31 34 L19 41 Z", "#FFFFFF"))
    svg.add(path("M11 25 Q12 22 16 22", "none", stroke="#FFFFFF", stroke_width=2.4, stroke_linecap="round",
                 opacity=0.7))


def make_movie_emoji():
    svg = Svg(64, 64)
    _camera(svg, P["orange"])
    return svg.render()


def make_movie_image():
    """The picture of the double-income video offer: a clapperboard with a play button."""
    svg = Svg(240, 180)
    svg.add(circle(120, 96, 84, svg.radial([(0, "#FFE9A8", 0.9), (1, "#FFE9A8", 0)], 120, 96, 84)))
    board_ = rect(40, 62, 160, 100, svg.linear([(0, lighten(P["orange"], 0.15)), (1, P["orange_dark"])], 0, 62, 0, 162),
                  14)
    clap = path("M36 58 L196 24 L202 50 L42 84 Z", "#3C3744")
    svg.shadow([board_, clap])
    svg.outlined([board_])
    svg.outlined([clap], ow=3)
    for i in range(5):
        x = 52 + i * 30
        y = 80 - i * 6.4
        svg.add(path(poly_d([(x, y - 24), (x + 14, y - 27), (x + 4, y - 2), (x - 10, y + 1)]), "#FFFFFF"))
    svg.add(circle(42, 72, 5, P["gold"], stroke=INK, stroke_width=2.5))
    disc = circle(120, 114, 30, "#FFFFFF")
    svg.outlined([disc])
    svg.add(path("M110 98 L136 114 L110 130 Z", P["orange"], stroke=INK, stroke_width=3, stroke_linejoin="round"))
    for x, y, r in ((26, 34, 9), (214, 92, 8), (200, 154, 6)):
        svg.add(path(poly_d(star_points(x, y, r, r * 0.3, 4)), P["gold"], stroke=INK, stroke_width=1.8,
                     stroke_linejoin="round"))
    return svg.render()


# --- sweat drops, drawn in the dog's 100 x 100 frame beside its head ---------------------------

def _drop(x, y, s):
    d = (f"M{x} {y - 7 * s} C{x + 5.5 * s} {y - 1 * s} {x + 5.5 * s} {y + 5 * s} {x} {y + 5 * s} "
         f"C{x - 5.5 * s} {y + 5 * s} {x - 5.5 * s} {y - 1 * s} {x} {y - 7 * s} Z")
    return path(d, "#9FDCF7")


def make_sweat(frame):
    svg = Svg(100, 100)
    spots = [(74, 22, 1.7), (86, 38, 1.25), (9, 24, 1.15)] if frame == 1 else [(75, 28, 1.55), (87, 46, 1.1),
                                                                                (8, 31, 1.25)]
    for x, y, s in spots:
        svg.outlined([_drop(x, y, s)], ow=1.8)
        svg.add(ellipse(x - 1.6 * s, y + 0.5 * s, 1.2 * s, 2 * s, "#FFFFFF", opacity=0.9))
    if frame == 2:
        svg.add(line_path("M66 14 L63 9 M74 11 L74 5 M82 14 L85 9", "#9FDCF7", 2.4))
    return svg.render()


# --- merge sparks ---------------------------------------------------------------------------------

def make_spark():
    """A four-point spark, white so the game tints it with any colour of the palette."""
    svg = Svg(32, 32)
    star = path(poly_d(star_points(16, 16, 14, 5, 4)), "#FFFFFF", stroke=INK, stroke_width=2.4,
                stroke_linejoin="round")
    svg.add(star)
    svg.add(circle(13, 12, 2.2, "#FFFFFF", opacity=0.9))
    return svg.render()


# --- how-to pages ---------------------------------------------------------------------------------

PAGE_W, PAGE_H = 500, 380


def hand(svg, tip_x, tip_y, scale=1.0, angle=0):
    """The pointing hand of the tutorials, its finger tip at (tip_x, tip_y)."""
    svg.open(f"translate({tip_x} {tip_y}) rotate({angle}) scale({scale}) translate(-22.5 -2)")
    items.draw_hand(svg)
    svg.close()


def _ripple(svg, x, y, r=14):
    svg.add(line_path(f"M{x - r} {y - 4} Q{x - r - 3} {y - r} {x - 4} {y - r - 3} "
                      f"M{x + 4} {y - r - 3} Q{x + r + 3} {y - r} {x + r} {y - 4}", "#FFFFFF", 3.5))


def _page_base(svg):
    sea = svg.linear([(0, P["sky"]), (0.45, P["shallow_sea"]), (1, P["deep_sea"])], 0, 0, 0, PAGE_H)
    svg.add(rect(4, 4, PAGE_W - 8, PAGE_H - 8, sea, 26, stroke=P["brown"], stroke_width=4))
    for x, y in ((60, 330), (200, 350), (380, 336), (450, 300), (30, 260)):
        svg.add(path(f"M{x} {y} q9 -7 18 0 q9 7 18 0", "none", stroke=P["foam"], stroke_width=3,
                     stroke_linecap="round", opacity=0.5))


def _tiles(svg, x0, y0, cols, rows, s=0.9):
    """A small island of open tiles; (x0, y0) is the centre of the top-left tile."""
    for r in range(rows):
        for c in range(cols):
            cx, cy = x0 + c * board.PITCH_X * s, y0 + r * board.PITCH_Y * s
            _embed(svg, board.draw_stage, cx, cy + 10 * s, board.TILE_W, board.TILE_H, s)


def _embed(svg, draw, cx, cy, w, h, s, flip=False):
    fx = -s if flip else s
    svg.open(f"translate({cx:.1f} {cy:.1f}) scale({fx} {s}) translate({-w / 2} {-h / 2})")
    draw(svg)
    svg.close()


def _dog(svg, level, cx, cy, s=0.7, flip=False):
    """A dog standing on the tile centred at (cx, cy), placed as the board places it."""
    _embed(svg, lambda v: dogs.draw_dog(v, dogs.LEVELS[level - 1]), cx, cy - 15 * s / 0.7, 100, 100, s, flip)


def _arrow(svg, x0, y0, x1, y1, bend=-40, color="#FFFFFF"):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + bend
    svg.add(line_path(f"M{x0} {y0} Q{mx} {my} {x1} {y1}", INK, 9, stroke_dasharray="1 14"))
    svg.add(line_path(f"M{x0} {y0} Q{mx} {my} {x1} {y1}", color, 5, stroke_dasharray="1 14"))


def _big_arrow(svg, cx, cy):
    a = path(poly_d([(cx - 26, cy - 9), (cx + 4, cy - 9), (cx + 4, cy - 20), (cx + 26, cy), (cx + 4, cy + 20),
                     (cx + 4, cy + 9), (cx - 26, cy + 9)]), P["gold"])
    svg.shadow([a], dy=3)
    svg.outlined([a])


def _burst(svg, cx, cy, r):
    svg.add(circle(cx, cy, r, svg.radial([(0, "#FFF6C8", 0.95), (1, "#FFF6C8", 0)], cx, cy, r)))
    for x, y, k in ((-0.7, -0.6, 1), (0.75, -0.5, 0.8), (0.8, 0.45, 0.6), (-0.8, 0.35, 0.7)):
        svg.add(path(poly_d(star_points(cx + x * r, cy + y * r, 9 * k, 3 * k, 4)), P["gold"], stroke=INK,
                     stroke_width=1.8, stroke_linejoin="round"))


def make_howto_1():
    """Tap a basket: it opens and a dog comes out."""
    svg = Svg(PAGE_W, PAGE_H)
    _page_base(svg)
    top = 170
    _tiles(svg, 84, top, 5, 2, 0.95)
    bx = 200
    _embed(svg, items.draw_egg_basket, bx, top - 14, 100, 100, 0.95)
    _ripple(svg, bx, top - 6, 18)
    _big_arrow(svg, 280, top)
    _burst(svg, 357, top, 62)
    _dog(svg, 1, 357, top + 62, 0.95)
    hand(svg, bx + 6, top + 6, 1.5, -12)
    return svg.render()


def make_howto_2():
    """Drag a dog onto its twin: they merge into the next level."""
    svg = Svg(PAGE_W, PAGE_H)
    _page_base(svg)
    top = 170
    _tiles(svg, 84, top, 5, 2, 0.95)
    y = top + 62
    _dog(svg, 1, 84, y, 0.9)
    _dog(svg, 1, 240, y, 0.9, flip=True)
    _arrow(svg, 100, top, 226, top, -70)
    hand(svg, 112, y - 44, 1.4, -12)
    _big_arrow(svg, 318, y - 16)
    _burst(svg, 410, y - 16, 56)
    _dog(svg, 2, 410, y, 0.95)
    return svg.render()


def make_howto_3():
    """Tap the fast button: the next basket drops sooner."""
    svg = Svg(PAGE_W, PAGE_H)
    _page_base(svg)
    top = 150
    _tiles(svg, 140, top, 4, 2, 0.9)
    # baskets falling onto the island
    for x, y, draw in ((214, top - 40, items.draw_egg_basket), (288, top - 58, items.draw_treasure)):
        svg.add(line_path(f"M{x - 12} {y - 62} L{x - 12} {y - 40} M{x + 12} {y - 58} L{x + 12} {y - 36}",
                          "#FFFFFF", 4, opacity=0.85))
        _embed(svg, draw, x, y, 100, 100, 0.8)
    _dog(svg, 3, 140, top + 58.5, 0.85)
    _dog(svg, 6, 362, top + 58.5, 0.85, flip=True)
    # the drop timer and the fast button
    bx, by = 104, 300
    svg.add(rect(160, by - 14, 220, 28, "#FFFFFF", 14, stroke=INK, stroke_width=3.5))
    svg.add(rect(165, by - 9, 150, 18, P["green"], 9))
    svg.add(rect(172, by - 6, 120, 5, lighten(P["green"], 0.45), 2.5))
    # the HUD's own speed-up button: an orange round button with a stopwatch and a bolt
    btn = circle(bx, by, 42, svg.radial([(0, lighten(P["orange"], 0.3)), (1, P["orange_dark"])], bx - 10, by - 14, 56))
    svg.shadow([btn])
    svg.outlined([btn])
    svg.add(rect(bx - 6, by - 33, 12, 8, P["gold"], 2.5, stroke=INK, stroke_width=3.5))
    svg.add(circle(bx, by + 3, 26, P["cream"], stroke=INK, stroke_width=5))
    svg.add(circle(bx, by + 3, 20, "none", stroke=P["inner_line"], stroke_width=2.2))
    svg.add(path(poly_d([(bx + 4, by - 17), (bx - 10, by + 6), (bx, by + 6), (bx - 4, by + 23), (bx + 12, by - 1),
                         (bx + 2, by - 1)]), P["gold"], stroke=INK, stroke_width=3.5, stroke_linejoin="round"))
    hand(svg, bx + 8, by + 8, 1.3, -15)
    for x, y in ((418, 250), (446, 272), (420, 292)):
        svg.outlined([circle(x, y, 12, P["gold"])], ow=2.4, color=P["gold_edge"])
        svg.add(circle(x - 3, y - 3, 3, P["gold_light"]))
    return svg.render()


# --- comfort marks on the board -------------------------------------------------------------------
# Drawn in the keyboard-focus gold with a brown rim, so a selection reads by its shape, not its colour.

def make_select_ring():
    svg = Svg(100, 50)
    svg.add(ellipse(50, 25, 43, 17, "none", stroke=P["brown"], stroke_width=11))
    svg.add(ellipse(50, 25, 43, 17, "none", stroke=P["gold"], stroke_width=6))
    return svg.render()


def make_select_arrow():
    svg = Svg(50, 44)
    svg.outlined([path("M9 8 L41 8 L25 34 Z", P["gold"], stroke=P["gold"], stroke_width=5, stroke_linejoin="round")],
                 ow=3.5, color=P["brown"])
    return svg.render()


def make_level_badge():
    """The round plate behind a dog's level number."""
    svg = Svg(64, 64)
    svg.outlined([circle(32, 32, 27, P["text_dark"])], ow=3.5, color=P["cream"])
    return svg.render()


def make_focus_ring():
    """The keyboard focus: 4 px of gold inside a 2 px brown edge, sliced around any control."""
    svg = Svg(64, 64)
    svg.add(rect(5, 5, 54, 54, "none", r=20, stroke=P["brown"], stroke_width=8))
    svg.add(rect(5, 5, 54, 54, "none", r=20, stroke=P["gold"], stroke_width=4))
    return svg.render()


# --- gamepad glyphs ------------------------------------------------------------------------------
# The face buttons as the pad itself shows them: letters drawn as strokes (nanosvg draws no text).
_LETTERS = {
    "A": "M22 46 L32 18 L42 46 M26 36 L38 36",
    "B": "M24 18 L24 46 M24 18 L34 18 Q41 18 41 25 Q41 32 34 32 L24 32 M24 32 L35 32 Q42 32 42 39 Q42 46 35 46 L24 46",
    "X": "M23 19 L41 45 M41 19 L23 45",
    "Y": "M22 18 L32 32 L42 18 M32 32 L32 46",
}
_PAD_STYLES = {
    # name: (disc, rim, mark colour, marks by button)
    "xbox": {"A": ("#5CC45C", "#3E8E3E"), "B": ("#E5533D", "#A83224"), "X": ("#4AA3DF", "#2A6F9E"),
             "Y": ("#FFC531", "#C98A00")},
}


def _glyph_disc(svg, fill, rim):
    svg.add(circle(32, 35, 27, INK, opacity=0.25))
    svg.add(circle(32, 32, 27, fill, stroke=rim, stroke_width=4))


def make_pad_xbox(button):
    svg = Svg(64, 64)
    fill, rim = _PAD_STYLES["xbox"][button]
    _glyph_disc(svg, fill, rim)
    svg.add(line_path(_LETTERS[button], "#FFFFFF", 6, stroke_linecap="round", stroke_linejoin="round"))
    return svg.render()


def make_pad_nintendo(button):
    """Dark discs with white letters, as on the handheld's own buttons."""
    svg = Svg(64, 64)
    _glyph_disc(svg, "#3C3744", "#1E1B22")
    svg.add(line_path(_LETTERS[button], "#FFFFFF", 6, stroke_linecap="round", stroke_linejoin="round"))
    return svg.render()


# The four shapes stand for A, B, X and Y in that order (cross, circle, square, triangle).
_PS_MARKS = {
    "A": ("M22 22 L42 42 M42 22 L22 42", "#6FA8FF"),
    "B": ("M32 20 A12 12 0 1 1 31.9 20 Z", "#FF6B6B"),
    "X": ("M21 21 L43 21 L43 43 L21 43 Z", "#F59BD0"),
    "Y": ("M32 18 L45 42 L19 42 Z", "#4FD1A5"),
}


def make_pad_playstation(button):
    svg = Svg(64, 64)
    _glyph_disc(svg, "#2B2D42", "#14151F")
    d, color = _PS_MARKS[button]
    svg.add(line_path(d, color, 5, stroke_linecap="round", stroke_linejoin="round"))
    return svg.render()


def all_hud():
    out = {
        "movieEmoji": make_movie_emoji(),
        "MovieImage": make_movie_image(),
        "ase_1": make_sweat(1),
        "ase_2": make_sweat(2),
        "spark": make_spark(),
        "select_ring": make_select_ring(),
        "select_arrow": make_select_arrow(),
        "level_badge": make_level_badge(),
        "UI/focus_ring": make_focus_ring(),
    }
    for b in "ABXY":
        out["UI/pad_xbox_" + b.lower()] = make_pad_xbox(b)
        out["UI/pad_playstation_" + b.lower()] = make_pad_playstation(b)
        out["UI/pad_nintendo_" + b.lower()] = make_pad_nintendo(b)
    out.update({"howtoplay_01": make_howto_1(), "howtoplay_02": make_howto_2(), "howtoplay_03": make_howto_3()})
    return out
