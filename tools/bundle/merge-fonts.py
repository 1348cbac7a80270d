#!/usr/bin/python3
"""Merges TrueType fonts into one: merge-fonts.py OUTPUT FIRST [MORE...].

The bundle program runs it for a font that no single Debian file covers. A further font may be cut to
ranges of code points first, as FILE@AC00-D7A3,3130-318F (a merged font holds at most 65535 glyphs).
Each font is brought to the first one's units per em; a character takes the glyph of the first font that
has it, and every font's layout tables (the shaping of its scripts) come along. Needs Debian's
python3-fonttools.
"""

import logging
import os
import sys
import tempfile

try:
    from fontTools import subset
    from fontTools.merge import Merger, Options
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.scaleUpem import scale_upem
except ImportError:
    sys.exit("merge-fonts: fontTools is missing: install the Debian package python3-fonttools "
             "(bash scripts/install-deps.sh)")


def code_points(ranges):
    points = set()
    for part in ranges.split(","):
        first, _, last = part.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def main(argv):
    # The subsetter names every table it drops; only failures are worth a line.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(argv) < 3:
        sys.exit("usage: merge-fonts.py OUTPUT FIRST [MORE...]")
    output, sources = argv[1], argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        upem = None
        scaled = []
        for index, argument in enumerate(sources):
            source, _, ranges = argument.partition("@")
            font = TTFont(source)
            if ranges:
                options = subset.Options()
                options.layout_features = ["*"]
                options.name_IDs = ["*"]
                options.notdef_outline = True
                cutter = subset.Subsetter(options=options)
                cutter.populate(unicodes=code_points(ranges))
                cutter.subset(font)
            if "glyf" not in font:
                sys.exit(f"merge-fonts: {source} has no TrueType outlines")
            upem = upem or font["head"].unitsPerEm
            if font["head"].unitsPerEm != upem:
                scale_upem(font, upem)
            path = os.path.join(folder, f"{index}.ttf")
            font.save(path)
            scaled.append(path)
        # Vertical metrics and tables the merger cannot combine are left out: labels lay out horizontally.
        options = Options(drop_tables=["vhea", "vmtx", "VORG", "BASE", "meta", "DSIG"])
        merged = Merger(options=options).merge(scaled)
        merged.save(output)


if __name__ == "__main__":
    main(sys.argv)
