#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/bundle/Json.h"

namespace Velmora::Bundle
{

// A further Debian file merged into a font, with the package that installs it, when only part of it is
// taken its ranges of code points ("AC00-D7A3,3130"; empty: the whole file) and, for a font collection,
// the face taken. A file of cubic (CFF) outlines is merged only cut to ranges, its outlines converted.
struct FontSource
{
    std::string package;
    std::filesystem::path file;
    std::string ranges;
    int face = -1; // -1: the file is one font
};

// The source's ranges as first and last code point, both taken ("3130" is {0x3130, 0x3130}); empty for
// the whole file. Throws for ranges that are not hexadecimal code points, or a range whose last is below
// its first.
std::vector<std::pair<char32_t, char32_t>> codePointRanges(const FontSource& source);

// One font of the bundle ("resources/Fonts/Fonts.json"): the game's file name, the Debian file it comes
// from, the package that installs it and, for a font collection, the face that stands for it; or, with
// `merge`, the TrueType file merged with further ones where no single Debian file covers the texts.
struct FontRow
{
    std::string name;    // "Fonts/NotoSansKR-Bold.ttf"
    std::string package; // "fonts-noto-cjk"
    std::filesystem::path file;
    int face = -1; // -1: the file is one font, copied as it is
    std::vector<FontSource> merge;
};

// The rows of the table; a row that names an unknown field, lacks one or holds a malformed "ranges"
// throws, naming the row.
std::vector<FontRow> readFontRows(const JsonTable& table);

// Throws, naming the Debian package to install, when a file of the row is missing.
void requireFontFile(const FontRow& row);

// The row's font file: a copy of the Debian file, the one face of a collection as a font file of its
// own, or the merge of the row's files (tools/bundle/merge-fonts.py, which Debian's python3-fonttools
// runs; the first file's glyph wins for a character several have; a cut of cubic outlines is converted to
// quadratic ones). A missing Debian file throws, naming
// the package to install; so does a merge that fails, with the script's exit status (the script says why
// on standard error, naming python3-fonttools when it is missing).
std::string fontBytes(const FontRow& row);

// One face of an OpenType or TrueType collection ("ttcf") as a standalone font: its table directory and
// the tables it names. Throws for anything that is not a collection holding that face.
std::vector<unsigned char> extractCollectionFace(const std::vector<unsigned char>& collection, int face);

} // namespace Velmora::Bundle
