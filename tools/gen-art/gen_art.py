#!/usr/bin/env python3
"""Writes the game's sprites as SVG files under assets/Sprites/.

Usage: tools/gen-art/gen_art.py [--out DIR] [--check]

The output is the same on every run: no clock, no random state, fixed number formatting.
--check rewrites nothing and fails when a committed sprite differs from what this script makes.
"""

import argparse
import os
import re
import sys
import xml.dom.minidom

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import dogs  # noqa: E402
import hud  # noqa: E402
import items  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "assets", "Sprites")

# Things the game's SVG rasteriser cannot draw; a sprite using one would come out wrong.
UNSUPPORTED = ("<filter", "<mask", "<clipPath", "<text", "<image", "<use", "<style", "class=", "style=")


def sprites():
    dogs.check_levels()
    out = {}
    for part in (dogs.all_dogs(), board.all_board(), items.all_items(), hud.all_hud()):
        for name in part:
            if name in out:
                raise ValueError(f"two sprites named {name}")
        out.update(part)
    return out


def sanity(name, text):
    """Catches what the rasteriser would silently draw wrong or not at all."""
    doc = xml.dom.minidom.parseString(text)  # well formed
    for bad in UNSUPPORTED:
        if bad in text:
            raise ValueError(f"{name}: uses {bad}")
    ids = set(re.findall(r' id="([^"]+)"', text))
    for ref in re.findall(r"url\(#([^)]+)\)", text):
        if ref not in ids:
            raise ValueError(f"{name}: refers to a missing gradient {ref}")
    for tag in ("linearGradient", "radialGradient"):
        for g in doc.getElementsByTagName(tag):
            if g.getAttribute("gradientUnits") != "userSpaceOnUse":
                raise ValueError(f"{name}: gradient {g.getAttribute('id')} is not in user space")
    root = doc.documentElement
    if not (root.getAttribute("width") and root.getAttribute("height") and root.getAttribute("viewBox")):
        raise ValueError(f"{name}: needs width, height and viewBox (the game sizes sprites by them)")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="folder to write into (default: assets/Sprites)")
    ap.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = ap.parse_args(argv)
    stale = []
    all_sprites = sprites()
    for name, text in sorted(all_sprites.items()):
        sanity(name, text)
        file = os.path.join(args.out, name + ".svg")
        if args.check:
            try:
                with open(file, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if args.check:
        for name in stale:
            print(f"out of date: {name}.svg", file=sys.stderr)
        return 1 if stale else 0
    print(f"wrote {len(all_sprites)} sprites to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
