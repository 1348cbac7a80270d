#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Text measuring and drawing with the system's fonts (FreeType over the font files of the machine).
// Sizes are in points, one point per bitmap pixel. Lines break at line feeds and, when wrapping, at
// spaces (a word wider than the line breaks between characters).
namespace platform::coretext
{

class Font
{
public:
    // A font by file path, or by name looked up in the font folders ("DejaVuSans" finds DejaVuSans.ttf);
    // null when there is none.
    static std::shared_ptr<Font> withName(std::string_view name, float pointSize);
    // The system font; null when its file is missing.
    static std::shared_ptr<Font> systemFont(float pointSize);

    float pointSize() const { return _pointSize; }
    const std::string& path() const { return _path; }
    std::shared_ptr<Font> withSize(float pointSize) const;

    Font(std::string path, float pointSize) : _path(std::move(path)), _pointSize(pointSize) {}

private:
    std::string _path;
    float _pointSize;
};

// Folders searched by font name, and the system font's file (settings; tests change them).
void setFontFolders(std::vector<std::string> folders);
void setSystemFontPath(std::string path);
void resetFontSettings();

enum class Alignment
{
    Left,
    Right,
    Center,
};

struct Size
{
    float width = 0.f;
    float height = 0.f;
};

struct Rgba
{
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f; // 0 to 1
};

// The size of the text laid out within (maxWidth, maxHeight): the widest line and the lines that fit
// (at least one).
Size boundingSize(std::string_view utf8, const Font& font, float maxWidth, float maxHeight, bool wrap);

struct DrawStyle
{
    Rgba fill;
    Alignment alignment = Alignment::Left;
    bool wrap = true;
    // Outline width as a percentage of the font size (0: none), and its colour.
    float strokeWidthPercent = 0.f;
    Rgba stroke;
    bool strokeOnly = false;
};

// Draws into a premultiplied RGBA bitmap (rows top to bottom), composited over what is there. The text
// is laid out in the rectangle (x, y, width, height), lines aligned within its width. False when the
// font cannot be opened.
bool drawText(unsigned char* rgba, int bitmapWidth, int bitmapHeight, float x, float y, float width,
              float height, std::string_view utf8, const Font& font, const DrawStyle& style);

} // namespace platform::coretext
