"""Things that stand on the board: baskets, the chest, tool baskets and their status badges,
and the play buildings. Same outline and shadow as the dogs, one strong colour each.
"""

from palette import PALETTE as P
from svgkit import (INK, Svg, circle, darken, ellipse, lighten, line_path, path, poly_d, rect, rounded_poly_d,
                    star_points)

BASKET = 100  # baskets share the dogs' 100 x 100 canvas and their 0.7 scale on the board

# Each tool: its sprite stem, its colour and the emblem drawn on its basket and badge.
TOOLS = {
    "AutoFast": ("#FF7A59", "hold"),
    "AutoMerge": ("#B57BEA", "merge"),
    "SpawnLvUp": (P["green"], "egg_up"),
    "SpeedUP": (P["blue"], "speed"),
    "DoubleGifts": ("#FF6FA5", "gifts"),
    "Earnx2": (P["gold"], "coin_x2"),
}


def _ground(svg, cx=50, cy=92, rx=34):
    svg.add(ellipse(cx, cy, rx, 5.5, INK, opacity=0.25))


def _sparkle(svg, x, y, r, color="#FFFFFF"):
    svg.add(path(poly_d(star_points(x, y, r, r * 0.28, 4, -90)), color))


def _wicker(svg, color, top=50):
    """A woven basket front, in one strong colour."""
    fill = svg.linear([(0, lighten(color, 0.25)), (1, darken(color, 0.15))], 0, top, 0, 90)
    front = path(rounded_poly_d([(15, top), (85, top), (78, 90), (22, 90)], 6), fill)
    rim = rect(10, top - 5, 80, 13, lighten(color, 0.15), 6.5)
    svg.shadow([front, rim], dy=4)
    svg.outlined([front])
    weave = darken(color, 0.22)
    svg.add(line_path(f"M19 {top + 16} L81 {top + 16} M21 {top + 28} L79 {top + 28}", weave, 2))
    ticks = " ".join(f"M{x} {top + 10 + (0 if i % 2 else 12)} l0 6" for i, x in enumerate(range(26, 78, 8)))
    svg.add(line_path(ticks, weave, 2))
    svg.outlined([rim], ow=2.6)
    svg.add(line_path(f"M17 {top - 1} L83 {top - 1}", lighten(color, 0.5), 2, opacity=0.8))


def _handle(svg, color, top=50):
    svg.outlined([line_path(f"M22 {top} C22 12 78 12 78 {top}", color, 6)], ow=2.6)


def make_egg_basket():
    return _render(BASKET, BASKET, draw_egg_basket)


def _render(w, h, draw):
    svg = Svg(w, h)
    draw(svg)
    return svg.render()


def draw_egg_basket(svg):
    _ground(svg)
    wick = "#E0994A"
    _handle(svg, darken(wick, 0.1))
    egg = ellipse(52, 31, 19, 24, svg.linear([(0, "#FFFFFF"), (1, "#FFE9C4")], 0, 7, 0, 55))
    svg.outlined([egg])
    svg.add(circle(45, 24, 3.4, P["pink"]), circle(60, 31, 2.8, P["blue"]), circle(49, 39, 2.4, P["green"]),
            circle(61, 18, 2.2, P["gold"]), circle(53, 14, 1.8, P["pink"]))
    svg.add(ellipse(44, 16, 4, 6.5, "#FFFFFF", opacity=0.9, transform="rotate(20 44 16)"))
    _wicker(svg, wick)
    bow = [path(rounded_poly_d([(26, 48), (15, 40), (16, 56)], 3), P["pink"]),
           path(rounded_poly_d([(26, 48), (37, 40), (36, 56)], 3), P["pink"]), circle(26, 48, 3.6, "#FF6F9E")]
    svg.outlined(bow, ow=2.2)


def make_shop_bag():
    svg = Svg(BASKET, BASKET)
    _ground(svg)
    c = P["blue"]
    svg.outlined([line_path("M35 38 C35 16 50 14 50 26 M50 26 C50 14 65 16 65 38", darken(c, 0.3), 4.5)], ow=2.2)
    body = path(rounded_poly_d([(20, 34), (80, 34), (85, 90), (15, 90)], 6),
                svg.linear([(0, lighten(c, 0.2)), (1, darken(c, 0.12))], 0, 34, 0, 90))
    svg.shadow([body])
    svg.outlined([body])
    svg.add(path(rounded_poly_d([(21, 35), (79, 35), (79.6, 44), (20.4, 44)], 3), lighten(c, 0.35)))
    svg.add(circle(35, 39, 2.2, darken(c, 0.35)), circle(65, 39, 2.2, darken(c, 0.35)))
    paw = "#FFFFFF"
    svg.add(ellipse(50, 70, 10, 8.5, paw), circle(37.5, 59, 4.2, paw), circle(45.5, 53.5, 4.4, paw),
            circle(54.5, 53.5, 4.4, paw), circle(62.5, 59, 4.2, paw))
    _sparkle(svg, 76, 26, 6, P["gold"])
    return svg.render()


def make_treasure():
    return _render(BASKET, BASKET, draw_treasure)


def draw_treasure(svg):
    _ground(svg, rx=38)
    wood, band = "#B8733A", P["gold"]
    lid = path("M16 52 L20 26 Q50 12 80 26 L84 52 Z", darken(wood, 0.25))
    svg.outlined([lid])
    svg.add(path("M22 48 L25 30 Q50 19 75 30 L78 48 Z", darken(wood, 0.45)))
    coins = [ellipse(x, y, 9, 5, P["gold"]) for x, y in ((30, 48), (44, 44), (58, 45), (70, 49), (38, 38), (54, 36),
                                                         (47, 30))]
    svg.outlined(coins, ow=2, color=P["gold_edge"])
    for x, y in ((30, 47), (44, 43), (58, 44), (70, 48), (38, 37), (54, 35), (47, 29)):
        svg.add(ellipse(x - 2, y - 1, 4, 1.6, P["gold_light"]))
    svg.outlined([path(poly_d(star_points(62, 30, 6, 3.2, 4, -90)), "#5FD3F0")], ow=1.8)
    base = rect(12, 50, 76, 40, svg.linear([(0, lighten(wood, 0.12)), (1, darken(wood, 0.12))], 0, 50, 0, 90), 6)
    svg.shadow([base])
    svg.outlined([base])
    svg.add(line_path("M15 63 L85 63 M15 76 L85 76", darken(wood, 0.25), 2))
    for x in (20, 74):
        svg.outlined([rect(x, 50, 7, 40, band, 2)], ow=1.8, color=P["gold_edge"])
    svg.outlined([rect(43, 56, 14, 16, band, 3)], ow=2, color=P["gold_edge"])
    svg.add(circle(50, 62, 2.4, INK), path("M48.8 63 L51.2 63 L52 68 L48 68 Z", INK))
    _sparkle(svg, 24, 22, 7)
    _sparkle(svg, 82, 36, 5, P["gold_light"])


def make_dart_board():
    svg = Svg(BASKET, BASKET)
    _ground(svg, cy=94, rx=30)
    svg.outlined([rect(44, 70, 12, 22, "#B8733A", 3), rect(30, 86, 40, 8, "#9A5E32", 4)])
    rings = [(40, INK), (35, "#FFF1DC"), (28, P["red"]), (21, "#FFF1DC"), (14, P["red"]), (7, P["gold"])]
    svg.shadow([circle(50, 46, 40, INK)])
    svg.outlined([circle(50, 46, 40, INK)], ow=1)
    for r, c in rings[1:]:
        svg.add(circle(50, 46, r, c))
    svg.add(line_path("M50 11 L50 81 M15 46 L85 46", INK, 1.4, opacity=0.35))
    svg.add(circle(50, 46, 3, INK))
    dart = line_path("M53 43 L82 14", "#4A4A5A", 4.5)
    flights = [path(rounded_poly_d([(78, 18), (80, 6), (86, 12)], 1.5), P["orange"]),
               path(rounded_poly_d([(78, 18), (94, 20), (88, 12)], 1.5), P["orange"])]
    svg.outlined([dart] + flights, ow=2)
    return svg.render()


# --- emblems: drawn in a 48 x 48 box, placed by the caller's transform -----------------------

def _emblem(svg, kind, color, light=False):
    ink = INK
    white = "#FFFFFF"
    if kind == "hold":
        # the tapping hand with the ripples of a press that keeps repeating
        svg.add(line_path("M6 14 Q3 6 10 2 M39 14 Q42 6 35 2", color, 3.2))
        svg.open("translate(4 2) scale(0.82)")
        draw_hand(svg, cuff=color)
        svg.close()
    elif kind == "merge":
        # two twins meet and become one star
        for x, flip in ((10, False), (38, True)):
            svg.outlined([circle(x - 6, 22, 4, darken("#F3DDB3", 0.2)), circle(x + 6, 22, 4, darken("#F3DDB3", 0.2)),
                          circle(x, 30, 9, "#F3DDB3")], ow=2)
            svg.add(circle(x - 3, 29, 1.5, ink), circle(x + 3, 29, 1.5, ink), ellipse(x, 33, 2, 1.4, ink))
        svg.add(line_path("M12 15 Q14 6 20 7 M36 15 Q34 6 28 7", color, 3))
        svg.outlined([path(poly_d(star_points(24, 10, 10, 4.5)), P["gold"])], ow=2)
    elif kind == "egg_up":
        svg.outlined([ellipse(20, 26, 14, 18, "#FFF6E3")], ow=2.2)
        svg.add(circle(15, 22, 2.4, P["pink"]), circle(24, 32, 2, P["blue"]), ellipse(15, 15, 2.6, 4, white))
        svg.outlined([path(poly_d([(36, 6), (48, 20), (41, 20), (41, 40), (31, 40), (31, 20), (24, 20)]), color)],
                     ow=2.2)
    elif kind == "speed":
        svg.outlined([circle(22, 26, 18, white)], ow=2.2)
        svg.add(circle(22, 26, 14.5, "none", stroke=lighten(color, 0.3), stroke_width=2))
        svg.add(line_path("M22 26 L22 15 M22 26 L29 30", ink, 2.6))
        svg.outlined([path(poly_d([(38, 4), (28, 24), (36, 24), (30, 44), (46, 18), (38, 18), (44, 4)]), P["gold"])],
                     ow=2)
    elif kind == "gifts":
        for x, y, s, c in ((2, 14, 26, lighten(color, 0.2)), (18, 20, 28, P["gold"])):
            box = rect(x, y + 6, s, s - 6, c, 3)
            lid = rect(x - 2, y, s + 4, 8, darken(c, 0.08), 3)
            svg.outlined([box, lid], ow=2)
            svg.add(rect(x + s / 2 - 2.5, y, 5, s, white))
            svg.outlined([path(rounded_poly_d([(x + s / 2, y), (x + s / 2 - 8, y - 6), (x + s / 2 - 6, y + 1)], 2),
                               white), path(rounded_poly_d([(x + s / 2, y), (x + s / 2 + 8, y - 6),
                                                            (x + s / 2 + 6, y + 1)], 2), white)], ow=1.6)
    elif kind == "coin_x2":
        svg.outlined([circle(18, 24, 17, P["gold"])], ow=2.2, color=P["gold_edge"])
        svg.add(circle(18, 24, 12.5, "none", stroke=P["gold_edge"], stroke_width=1.8))
        svg.add(ellipse(18, 27.5, 5, 4, P["gold_edge"]), circle(12.5, 20, 2.2, P["gold_edge"]),
                circle(16.5, 17, 2.2, P["gold_edge"]), circle(21, 17, 2.2, P["gold_edge"]),
                circle(24.5, 20, 2.2, P["gold_edge"]))
        x2 = "M31 24 L38 33 M38 24 L31 33 M40 21 Q41 16 45 16 Q49 17 48 21 Q47 25 40 33 L49 33"
        svg.add(line_path(x2, ink, 7.5), line_path(x2, white if not light else color, 3.6))
    elif kind == "noads":
        tv = rect(4, 10, 40, 30, lighten(color, 0.15), 6)
        svg.outlined([tv, line_path("M16 4 L24 10 L32 4", ink, 2)], ow=2)
        svg.add(path("M19 18 L32 25 L19 32 Z", white))
        svg.add(circle(24, 25, 20, "none", stroke=ink, stroke_width=7.5),
                circle(24, 25, 20, "none", stroke=P["red"], stroke_width=4.2))
        svg.add(line_path("M10 11 L38 39", ink, 7.5), line_path("M10 11 L38 39", P["red"], 4.2))
    else:
        raise ValueError(kind)


def draw_hand(svg, cuff=P["blue"]):
    """A white pointing hand in a 48 x 56 box, finger tip at (22.5, 2)."""
    parts = [rect(17, 2, 11, 32, "#FFFFFF", 5.5), rect(26, 18, 10, 16, "#FFFFFF", 5),
             rect(33, 21, 9, 15, "#FFFFFF", 4.5), rect(12, 26, 30, 24, "#FFFFFF", 9),
             ellipse(11, 33, 5, 9.5, "#FFFFFF", transform="rotate(-32 11 33)")]
    svg.shadow(parts, dy=3)
    svg.outlined(parts, ow=2.4)
    svg.add(line_path("M27.5 24 L27.5 31 M34 26 L34 32", INK, 1.8))
    svg.outlined([rect(14, 48, 26, 8, cuff, 3)], ow=2.2)


def make_tool_basket(color, kind):
    """A tool basket: the tool's emblem on a badge riding in a basket of the tool's colour."""
    svg = Svg(BASKET, BASKET)
    _ground(svg)
    _handle(svg, darken(color, 0.25))
    badge = circle(50, 31, 26, "#FFFFFF")
    svg.outlined([badge])
    svg.add(circle(50, 31, 22.5, "none", stroke=lighten(color, 0.45), stroke_width=3))
    svg.open("translate(30.8 11.5) scale(0.8)")
    _emblem(svg, kind, color)
    svg.close()
    _wicker(svg, color, top=56)
    _sparkle(svg, 82, 20, 6, P["gold_light"])
    return svg.render()


def make_status(color, kind):
    """A small round badge for the tools panel."""
    svg = Svg(64, 64)
    disc = circle(32, 32, 27, svg.radial([(0, lighten(color, 0.35)), (1, darken(color, 0.1))], 26, 22, 34))
    svg.shadow([disc], dy=3)
    svg.outlined([disc])
    svg.add(circle(32, 32, 23, "none", stroke="#FFFFFF", stroke_width=2.2, opacity=0.85))
    svg.add(path("M14 24 Q20 10 36 9", "none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round", opacity=0.6))
    svg.open("translate(13 13) scale(0.8)")
    _emblem(svg, kind, darken(color, 0.1), light=True)
    svg.close()
    return svg.render()


def make_no_ads_basket():
    return make_tool_basket(P["grey"], "noads")


# --- buildings: 120 x 130, about one tile wide once scaled to 0.7 -----------------------------

BW, BH = 120, 130


def _bone(cx, cy, length, r, color, angle=0):
    half = length / 2
    shapes = [rect(cx - half, cy - r * 0.6, length, r * 1.2, color, r * 0.5),
              circle(cx - half, cy - r * 0.55, r, color), circle(cx - half, cy + r * 0.55, r, color),
              circle(cx + half, cy - r * 0.55, r, color), circle(cx + half, cy + r * 0.55, r, color)]
    if angle:
        for s in shapes:
            s.a["transform"] = f"rotate({angle} {cx} {cy})"
    return shapes


def make_kennel():
    svg = Svg(BW, BH)
    _ground(svg, 60, 122, 50)
    wall = rect(22, 58, 76, 62, svg.linear([(0, "#F7C983"), (1, "#E0A35A")], 0, 58, 0, 120), 4)
    svg.shadow([wall])
    svg.outlined([wall])
    svg.add(line_path("M24 78 L96 78 M24 98 L96 98", "#C98A45", 2))
    door = path("M44 120 L44 92 Q44 76 60 76 Q76 76 76 92 L76 120 Z", "#5A3A22")
    svg.outlined([door], ow=2.4)
    roof = path(rounded_poly_d([(10, 64), (60, 18), (110, 64)], 6), svg.linear([(0, "#F0645A"), (1, P["red_dark"])],
                                                                              0, 18, 0, 64))
    svg.shadow([roof])
    svg.outlined([roof])
    svg.add(line_path("M22 58 L60 26 L98 58", lighten(P["red"], 0.4), 2.4, opacity=0.7))
    svg.outlined(_bone(60, 48, 20, 4.6, "#FFF6E3"), ow=2)
    bowl = path("M78 112 L104 112 L100 121 L82 121 Z", P["blue"])
    svg.outlined([ellipse(91, 111, 12, 4, "#B8733A"), bowl], ow=2.2)
    return svg.render()


def make_bone_stand():
    svg = Svg(BW, BH)
    _ground(svg, 60, 122, 52)
    posts = [rect(16, 42, 7, 74, "#B8733A", 3), rect(97, 42, 7, 74, "#B8733A", 3)]
    svg.outlined(posts)
    counter = rect(10, 84, 100, 36, svg.linear([(0, "#FFE08A"), (1, "#F0B84A")], 0, 84, 0, 120), 5)
    svg.shadow([counter])
    svg.outlined([counter])
    svg.add(line_path("M40 86 L40 118 M80 86 L80 118", "#D59A2E", 2))
    for x, a in ((30, -15), (52, 10), (74, -8), (92, 14)):
        svg.outlined(_bone(x, 80, 13, 3.6, "#FFF6E3", a), ow=1.8)
    awning_top = path(rounded_poly_d([(6, 50), (20, 24), (100, 24), (114, 50)], 4), "#FFFFFF")
    svg.shadow([awning_top])
    svg.outlined([awning_top])
    for i in range(0, 6, 2):
        x0, x1 = 6 + i * 18, 6 + (i + 1) * 18
        svg.add(path(poly_d([(x0 + 1.5, 49), (20 + i * 13.3, 25.5), (20 + (i + 1) * 13.3, 25.5), (x1, 49)]),
                     P["red"]))
    scallops = [circle(15 + i * 18, 50, 9, P["red"] if i % 2 == 0 else "#FFFFFF") for i in range(6)]
    svg.outlined(scallops, ow=2.4)
    svg.add(rect(6, 42, 108, 8, P["red"]))
    for i in range(6):
        svg.add(path(f"M{6 + i * 18} 50 A9 9 0 0 0 {24 + i * 18} 50 Z", P["red"] if i % 2 == 0 else "#FFFFFF"))
    svg.add(line_path("M6 46 L114 46", INK, 2.6))
    svg.outlined(_bone(60, 13, 34, 7.5, "#FFF6E3"), ow=2.6)
    return svg.render()


def make_ball_pit():
    svg = Svg(BW, BH)
    _ground(svg, 60, 122, 56)
    rainbow = [("#E8524A", 44), ("#FFC531", 38), ("#5CC45C", 32), ("#4AA3DF", 26)]
    svg.outlined([line_path("M16 96 A44 44 0 0 1 104 96", "#E8524A", 10)], ow=3)
    for c, r in rainbow:
        svg.add(line_path(f"M{60 - r} 96 A{r} {r} 0 0 1 {60 + r} 96", c, 6.5, stroke_linecap="butt"))
    pool_back = ellipse(60, 94, 54, 18, darken(P["blue"], 0.2))
    svg.outlined([pool_back])
    balls = [(22, 92, P["red"]), (34, 88, P["gold"]), (46, 92, P["green"]), (58, 87, "#FF8FB1"), (70, 91, P["blue"]),
             (82, 88, P["orange"]), (94, 92, P["purple"]), (28, 98, P["blue"]), (42, 99, P["orange"]),
             (56, 97, P["red"]), (70, 99, P["gold"]), (86, 98, P["green"]), (64, 82, P["purple"]),
             (50, 80, P["gold"])]
    for x, y, c in balls:
        svg.outlined([circle(x, y, 6.2, c)], ow=1.8)
        svg.add(circle(x - 2, y - 2, 1.8, "#FFFFFF", opacity=0.85))
    rim = path("M6 96 Q8 112 60 116 Q112 112 114 96 Q112 106 60 109 Q8 106 6 96 Z", P["blue"])
    front = path("M6 96 Q6 120 60 122 Q114 120 114 96 Q114 108 60 112 Q6 108 6 96 Z",
                 svg.linear([(0, lighten(P["blue"], 0.25)), (1, P["blue"])], 0, 96, 0, 122))
    svg.outlined([front, rim])
    svg.add(line_path("M20 108 Q40 114 60 114", "#FFFFFF", 2.4, opacity=0.7))
    return svg.render()


def make_bakery():
    svg = Svg(BW, BH)
    _ground(svg, 60, 122, 52)
    wall = rect(16, 56, 88, 64, svg.linear([(0, "#FFF6E3"), (1, "#F2DDB8")], 0, 56, 0, 120), 5)
    svg.shadow([wall])
    svg.outlined([wall])
    svg.outlined([rect(80, 24, 12, 24, "#C99A5B", 2)])
    roof = path("M8 62 L24 34 L96 34 L112 62 Z", svg.linear([(0, "#FF9EC2"), (1, "#F06E9E")], 0, 34, 0, 62))
    svg.shadow([roof])
    svg.outlined([roof])
    icing = [circle(14 + i * 13, 62, 7, "#FFFFFF") for i in range(8)]
    svg.outlined(icing, ow=2)
    svg.add(rect(8, 56, 104, 6, "#FFFFFF"))
    for x, c in ((34, P["red"]), (52, P["gold"]), (70, P["blue"]), (86, P["green"])):
        svg.add(rect(x, 44, 2.4, 6, c, 1.2, transform=f"rotate(30 {x} 44)"))
    window = rect(24, 76, 40, 30, "#8FD3F4", 5)
    svg.outlined([window], ow=2.4)
    for x, y in ((34, 92), (46, 98), (54, 88)):
        svg.outlined([circle(x, y, 5, "#D08A4E")], ow=1.4)
        svg.add(circle(x - 1.5, y - 1, 0.9, INK), circle(x + 1.4, y + 1.2, 0.9, INK))
    svg.add(line_path("M28 80 L36 80", "#FFFFFF", 2.4, opacity=0.8))
    door = path("M72 120 L72 88 Q72 78 83 78 Q94 78 94 88 L94 120 Z", "#9A5E32")
    svg.outlined([door], ow=2.4)
    svg.add(circle(89, 101, 1.8, P["gold"]))
    cup = path("M46 30 L74 30 L70 44 L50 44 Z", "#F7C983")
    cream = path("M44 31 Q42 20 52 18 Q54 8 60 8 Q66 8 68 18 Q78 20 76 31 Z", "#FFFFFF")
    svg.outlined([cup, cream], ow=2.6)
    svg.add(line_path("M54 31 L55 43 M60 31 L60 43 M66 31 L65 43", "#D59A2E", 1.8))
    svg.outlined([circle(60, 6, 4.2, P["red"])], ow=2)
    return svg.render()


def make_palace(stone_colors=("#FFFFFF", "#DCE6F2"), roof_colors=("#7FC3F5", P["blue_dark"]), star=False):
    svg = Svg(BW, BH)
    _ground(svg, 60, 123, 58)
    stone = svg.linear([(0, stone_colors[0]), (1, stone_colors[1])], 0, 30, 0, 122)
    roof = svg.linear([(0, roof_colors[0]), (1, roof_colors[1])], 0, 0, 0, 50)
    towers = [rect(6, 52, 24, 70, stone, 3), rect(90, 52, 24, 70, stone, 3)]
    keep = rect(26, 62, 68, 60, stone, 3)
    svg.shadow(towers + [keep])
    svg.outlined(towers)
    svg.outlined([keep])
    svg.outlined([path(rounded_poly_d([(3, 54), (18, 22), (33, 54)], 3), roof),
                  path(rounded_poly_d([(87, 54), (102, 22), (117, 54)], 3), roof)])
    for x in (18, 102):
        svg.add(line_path(f"M{x} 22 L{x} 10", INK, 2.2))
        svg.outlined([path(poly_d([(x, 10), (x + 11, 13.5), (x, 17)]), P["red"])], ow=1.4)
    dome = path("M34 64 Q34 30 60 26 Q86 30 86 64 Z", svg.linear([(0, P["gold_light"]), (1, P["gold"])], 0, 26, 0, 64))
    svg.outlined([dome])
    svg.add(path("M44 58 Q44 38 58 32", "none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round",
                 opacity=0.8))
    if star:
        svg.outlined([line_path("M60 26 L60 16", P["gold_edge"], 3),
                      path(poly_d(star_points(60, 10, 9, 4)), P["gold"])], ow=1.8)
    else:
        svg.outlined([line_path("M60 26 L60 12", P["gold_edge"], 3), circle(60, 10, 4, P["gold"])], ow=1.8)
    svg.add(rect(26, 62, 68, 6, darken(stone_colors[1], 0.08)))
    for x in range(28, 94, 12):
        svg.outlined([rect(x, 56, 8, 8, stone, 1.5)], ow=2)
    gate = path("M46 122 L46 96 Q46 82 60 82 Q74 82 74 96 L74 122 Z", "#5A3A22")
    svg.outlined([gate], ow=2.4)
    svg.add(line_path("M53 90 L53 121 M60 84 L60 121 M67 90 L67 121", "#3A2414", 1.6))
    for x in (12, 96):
        svg.outlined([rect(x, 70, 12, 16, "#8FD3F4", 6)], ow=2)
    paw = P["gold"]
    svg.add(ellipse(60, 74, 4.2, 3.4, paw), circle(54.5, 69.5, 1.9, paw), circle(58, 67.5, 1.9, paw),
            circle(62, 67.5, 1.9, paw), circle(65.5, 69.5, 1.9, paw))
    _sparkle(svg, 30, 30, 6, P["gold_light"])
    _sparkle(svg, 92, 72, 5)
    return svg.render()


def make_fountain():
    """A splash fountain with a bone on top: a cool-down spot for busy dogs."""
    svg = Svg(BW, BH)
    _ground(svg, 60, 122, 56)
    water = "#8FD3F4"
    jets = line_path("M60 40 Q40 40 30 86 M60 40 Q80 40 90 86 M60 40 Q52 56 48 86 M60 40 Q68 56 72 86", water, 5)
    svg.outlined([jets], ow=2)
    svg.add(line_path("M60 40 Q40 40 30 86 M60 40 Q80 40 90 86", "#FFFFFF", 1.6, opacity=0.8))
    svg.outlined([rect(52, 40, 16, 50, "#DCE6F2", 4), ellipse(60, 42, 16, 5, "#C9D6E6")])
    svg.outlined(_bone(60, 26, 26, 6, "#FFF6E3", -12), ow=2.6)
    basin_back = ellipse(60, 96, 54, 15, darken(water, 0.1))
    svg.outlined([basin_back])
    svg.add(ellipse(60, 96, 46, 10, water), ellipse(48, 94, 12, 2.4, "#FFFFFF", opacity=0.7))
    front = path("M6 96 Q6 120 60 122 Q114 120 114 96 Q114 110 60 112 Q6 110 6 96 Z",
                 svg.linear([(0, "#FFFFFF"), (1, "#C9D6E6")], 0, 96, 0, 122))
    svg.outlined([front])
    for x in (22, 42, 60, 78, 98):
        svg.add(line_path(f"M{x} {106 + (4 if 30 < x < 90 else 0)} l0 8", "#AEBED0", 2))
    for x, y in ((28, 70), (92, 66), (44, 58)):
        svg.add(circle(x, y, 3, "#FFFFFF", stroke=water, stroke_width=1.6))
    return svg.render()


def make_lighthouse():
    """A striped lighthouse that guides every dog home."""
    svg = Svg(BW, BH)
    _ground(svg, 60, 123, 50)
    beam = "#FFF2A8"
    svg.add(path("M60 30 L2 12 L2 44 Z", beam, opacity=0.55), path("M60 30 L118 12 L118 44 Z", beam, opacity=0.55))
    rock = path(rounded_poly_d([(14, 122), (22, 104), (40, 98), (82, 98), (100, 106), (108, 122)], 6), P["rock"])
    svg.shadow([rock])
    svg.outlined([rock])
    tower = path("M42 104 L48 40 L72 40 L78 104 Z", "#FFFFFF")
    svg.shadow([tower])
    svg.outlined([tower])
    for y0, y1 in ((48, 60), (72, 84), (94, 104)):
        w0, w1 = 12 + (y0 - 40) * 6 / 64, 12 + (y1 - 40) * 6 / 64
        svg.add(path(poly_d([(60 - w0, y0), (60 + w0, y0), (60 + w1, y1), (60 - w1, y1)]), P["red"]))
    svg.add(path(tower.a["d"], "none", stroke=INK, stroke_width=3, stroke_linejoin="round"))  # over the stripes
    svg.outlined([rect(40, 34, 40, 8, P["red_dark"], 3)], ow=2.4)
    svg.outlined([rect(47, 16, 26, 18, "#FFE066", 4)], ow=2.4)
    svg.add(line_path("M56 17 L56 33 M64 17 L64 33", INK, 2), circle(60, 25, 4, "#FFFFFF"))
    svg.outlined([path(rounded_poly_d([(44, 17), (60, 3), (76, 17)], 3), P["red"])], ow=2.6)
    svg.outlined([path("M54 104 L54 90 Q54 84 60 84 Q66 84 66 90 L66 104 Z", "#5A3A22")], ow=2)
    svg.add(circle(60, 64, 4.5, P["blue"], stroke=INK, stroke_width=2.2))
    return svg.render()


def all_items():
    out = {
        "eggicon": make_egg_basket(),
        "ShopBag02": make_shop_bag(),
        "Treasure": make_treasure(),
        "gameicon": make_dart_board(),
        "icon_NoAds": make_no_ads_basket(),
        "Food/building_01": make_kennel(),
        "Food/building_02": make_bone_stand(),
        "Food/building_03": make_ball_pit(),
        "Food/building_04": make_bakery(),
        # grander with every level: the palaces come last
        "Food/building_05": make_fountain(),
        "Food/building_06": make_lighthouse(),
        "Food/building_07": make_palace(),
        "Food/building_08": make_palace(("#FFF4C9", "#F2CF6B"), ("#FF7A6E", P["red_dark"]), star=True),
    }
    for stem, (color, kind) in TOOLS.items():
        out[f"icon_{stem}"] = make_tool_basket(color, kind)
        out[f"status_{stem}"] = make_status(color, kind)
    return out
