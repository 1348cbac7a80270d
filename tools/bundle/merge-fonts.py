#!/usr/bin/python3
"""Merges TrueType fonts into one: merge-fonts.py OUTPUT FIRST [MORE...].

The bundle program runs it for a font that no single Debian file covers. A further font may be one face
of a collection, as FILE#2, and may be cut to ranges of code points first, as FILE@AC00-D7A3,3130-318F or
FILE#2@4E00-9FFF (a merged font holds at most 65535 glyphs). A font of cubic (CFF) outlines is taken only
cut so: the characters of its ranges are converted to quadratic outlines, without its layout tables (the
scripts taken so, CJK, lay out without shaping). Each font is brought to the first one's units per em; a
character takes the glyph of the first font that has it, and every TrueType font's layout tables (the
shaping of its scripts) come along. Needs Debian's python3-fonttools.
"""

import logging
import os
import sys
import tempfile

try:
    from fontTools import subset
    from fontTools.fontBuilder import FontBuilder
    from fontTools.merge import Merger, Options
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont
    from fontTools.ttLib.scaleUpem import scale_upem
except ImportError:
    sys.exit("merge-fonts: fontTools is missing: install the Debian package python3-fonttools "
             "(bash scripts/install-deps.sh)")

# The largest distance, in font units, of a converted quadratic outline from its cubic one.
CONVERSION_ERROR = 1.0


def code_points(ranges):
    points = set()
    for part in ranges.split(","):
        first, _, last = part.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def cut_to_truetype(font, points):
    """The characters of `points` that a font of cubic outlines has, in a font of quadratic outlines.

    Glyph by glyph rather than through the subsetter, which would first close the cubic font over its
    layout tables (every alternate form of every region) at many times the cost.
    """
    cmap = {c: name for c, name in font.getBestCmap().items() if c in points}
    order = [".notdef"] + sorted(set(cmap.values()) - {".notdef"}, key=font.getGlyphID)
    cubic = font.getGlyphSet()
    outlines = {}
    for name in order:
        pen = TTGlyphPen(None)
        # Cubic outlines run counter-clockwise, TrueType's clockwise.
        cubic[name].draw(Cu2QuPen(pen, CONVERSION_ERROR, reverse_direction=True))
        outlines[name] = pen.glyph()
    builder = FontBuilder(font["head"].unitsPerEm, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(outlines)
    builder.setupHorizontalMetrics({name: font["hmtx"][name] for name in order})
    # The line a cut asks for is the em box of its characters (the typographic ascender and descender),
    # not the file's, made for its vertical forms and accents of other scripts: the merge takes the tallest
    # line of its fonts, and the lines of the languages drawn with it stay those of their own fonts.
    os2 = font["OS/2"]
    builder.setupHorizontalHeader(ascent=os2.sTypoAscender, descent=os2.sTypoDescender)
    names = font["name"]
    builder.setupNameTable({"familyName": str(names.getDebugName(1)),
                            "styleName": str(names.getDebugName(2))})
    builder.setupOS2(usWeightClass=os2.usWeightClass, sTypoAscender=os2.sTypoAscender,
                     sTypoDescender=os2.sTypoDescender, sTypoLineGap=os2.sTypoLineGap,
                     usWinAscent=os2.sTypoAscender, usWinDescent=-os2.sTypoDescender)
    builder.setupPost()
    return builder.font


def open_source(argument):
    """The font an argument names (FILE, FILE#FACE, FILE@RANGES, FILE#FACE@RANGES), cut to its ranges."""
    source, _, ranges = argument.partition("@")
    face = -1
    if "#" in source:
        source, _, number = source.rpartition("#")
        face = int(number)
    font = TTFont(source, fontNumber=face) if face >= 0 else TTFont(source)
    if "glyf" not in font:
        if "CFF " not in font or not ranges:
            sys.exit(f"merge-fonts: {source} has no TrueType outlines (cubic ones are merged only cut to "
                     "ranges)")
        return cut_to_truetype(font, code_points(ranges))
    if ranges:
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        cutter = subset.Subsetter(options=options)
        cutter.populate(unicodes=code_points(ranges))
        cutter.subset(font)
    return font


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
            font = open_source(argument)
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
