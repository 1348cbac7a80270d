#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundle/Json.h"

namespace Velmora::Bundle
{

// One font of the bundle ("resources/Fonts/Fonts.json"): the game's file name, the Debian file it comes
// from, the package that installs it and, for a font collection, the face that stands for it.
struct FontRow
{
    std::string name;    // "Fonts/NotoSansKR-Bold.ttf"
    std::string package; // "fonts-noto-cjk"
    std::filesystem::path file;
    int face = -1; // -1: the file is one font, copied as it is
};

std::vector<FontRow> readFontRows(const JsonTable& table);

// Throws, naming the Debian package to install, when the row's file is missing.
void requireFontFile(const FontRow& row);

// The row's font file: a copy of the Debian file, or the one face of a collection as a font file of its
// own. A missing Debian file throws, naming the package to install.
std::string fontBytes(const FontRow& row);

// One face of an OpenType or TrueType collection ("ttcf") as a standalone font: its table directory and
// the tables it names. Throws for anything that is not a collection holding that face.
std::vector<unsigned char> extractCollectionFace(const std::vector<unsigned char>& collection, int face);

} // namespace Velmora::Bundle
