#!/usr/bin/env python3
"""Fails when a lower layer includes a header from a layer above it.

The platform includes only itself; the records and their persistence (src/core) only
themselves and the platform. Everything else may stand on both."""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
ALLOWED = {"platform": {"platform"}, "core": {"core", "platform"}}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')

bad = []
for layer, allowed in ALLOWED.items():
    for f in sorted((SRC / layer).rglob("*")):
        if f.suffix not in (".hpp", ".cpp", ".h"):
            continue
        for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) not in allowed:
                bad.append(f"{f.relative_to(SRC.parent)}:{n}: {layer}/ includes {m.group(1)}/")
for b in bad:
    print(b)
print(f"check-layers: {len(bad)} upward include(s)" if bad else "check-layers: every layer includes only below")
sys.exit(1 if bad else 0)
