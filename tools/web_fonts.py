#!/usr/bin/env python3
"""Writes the browser build's fonts: the UI's faces cut down to the characters its text can
show, the ranges engine/ui/Font.cpp lists (what the locales are written in), without hinting.
The page downloads these instead of the whole faces.

    tools/web_fonts.py --font-dir /usr/share/fonts/truetype/dejavu --out DIR FACE...
"""
import argparse
import re
import shutil
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RANGES_SOURCE = ROOT / "engine" / "ui" / "Font.cpp"


def font_ranges():
    text = RANGES_SOURCE.read_text(encoding="utf-8")
    block = re.search(r"kRanges\[\]\[2\] = \{(.*?)\};", text, re.S)
    if not block:
        sys.exit(f"{RANGES_SOURCE}: no kRanges table")
    pairs = re.findall(r"\{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]+)\}", block.group(1))
    if not pairs:
        sys.exit(f"{RANGES_SOURCE}: kRanges lists no ranges")
    return [(int(a, 16), int(b, 16)) for a, b in pairs]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("faces", nargs="+")
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    try:
        from fontTools import subset
    except ImportError:
        # Whole faces still work; they are only larger (python3-fonttools cuts them down).
        print("web_fonts: fontTools is missing: the whole faces are used", file=sys.stderr)
        for face in args.faces:
            shutil.copyfile(Path(args.font_dir) / f"{face}.ttf", out / f"{face}.ttf")
        return
    unicodes = [c for a, b in font_ranges() for c in range(a, b + 1)]
    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = False
    options.drop_tables += ["FFTM"]
    for face in args.faces:
        font = subset.load_font(str(Path(args.font_dir) / f"{face}.ttf"), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        subset.save_font(font, str(out / f"{face}.ttf"), options)


if __name__ == "__main__":
    main()
