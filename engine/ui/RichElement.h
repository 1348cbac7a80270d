/*
 * Carries the content of a rich text as plain data from the markup parser to the layout. Each
 * class passes its own Type to the base constructor, and RichText::formatText switches on it and
 * casts statically to the matching class, so the two must agree. The fields are public and read at
 * layout time; changing one does not mark a RichText for a new layout.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

#include "engine/2d/Node.h"

namespace kiln::ui
{

// One piece of a rich text's content: a text run, an image, a custom node or a line break.
class RichElement : public Ref
{
public:
    // A new kind needs a value here, a class that passes it and a case in formatText, whose switch
    // has no default branch and would leave the element out.
    enum class Type : int
    {
        TEXT = 0,
        IMAGE = 1,
        CUSTOM = 2,
        NEWLINE = 3,
    };

    Type _type = Type::TEXT;
    int _tag = 0;
    Color3B _color;
    std::uint8_t _opacity = 255;

protected:
    RichElement(Type type, int tag, const Color3B& color, std::uint8_t opacity)
        : _type(type), _tag(tag), _color(color), _opacity(opacity)
    {
    }
};

class RichElementText : public RichElement
{
public:
    // Each flag is a bit of its own, so styles combine: bold and underlined is 0x02 | 0x04 = 0x06.
    enum : std::uint32_t
    {
        ITALICS_FLAG = 0x01,
        BOLD_FLAG = 0x02,
        UNDERLINE_FLAG = 0x04,
        STRIKETHROUGH_FLAG = 0x08,
        URL_FLAG = 0x10,
        OUTLINE_FLAG = 0x20,
        SHADOW_FLAG = 0x40,
        GLOW_FLAG = 0x80,
    };

    // Autoreleased.
    [[nodiscard]] static RichElementText*
    create(int tag, const Color3B& color, std::uint8_t opacity, const std::string& text,
           const std::string& fontName, float fontSize, std::uint32_t flags, const std::string& url,
           const Color3B& outlineColor = Color3B::WHITE, int outlineSize = -1,
           const Color3B& shadowColor = Color3B::BLACK, const Size& shadowOffset = Size(2.f, -2.f),
           int shadowBlurRadius = 0, const Color3B& glowColor = Color3B::WHITE);

    std::string _text;
    std::string _fontName; // a font file path, or a system font name
    // In wrapping mode this is also the height recorded for each line the text starts.
    float _fontSize = 0.f;
    std::uint32_t _flags = 0;
    // Takes effect only together with URL_FLAG.
    std::string _url;
    Color3B _outlineColor;
    int _outlineSize = -1;
    Color3B _shadowColor;
    Size _shadowOffset;
    int _shadowBlurRadius = 0;
    Color3B _glowColor;

private:
    RichElementText(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::TEXT, tag, color, opacity)
    {
    }
};

class RichElementImage : public RichElement
{
public:
    // Natural size (width and height -1), scale 1. Autoreleased.
    [[nodiscard]] static RichElementImage* create(int tag, const Color3B& color, std::uint8_t opacity,
                                                  const std::string& filePath, const std::string& url = "",
                                                  int textureType = 0);

    // Width and height are independent: setting only the width of a 200 by 100 image to 50 lays it
    // out 50 by 100, without keeping its proportions.
    void setWidth(int width) { _width = width; }
    void setHeight(int height) { _height = height; }
    void setUrl(const std::string& url) { _url = url; }

    std::string _filePath;
    int _textureType = 0; // 0: an image file, otherwise a sprite-frame name
    int _width = -1;      // pixels, -1: natural
    int _height = -1;
    // Multiplies the ratio given by _width: a 100 wide image with _width 50 and _scaleX 3 becomes
    // 150 wide.
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    std::string _url;

private:
    RichElementImage(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::IMAGE, tag, color, opacity)
    {
    }
};

class RichElementNewLine : public RichElement
{
public:
    [[nodiscard]] static RichElementNewLine* create(int tag, const Color3B& color, std::uint8_t opacity);

private:
    RichElementNewLine(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity)
    {
    }
};

// A node placed as it is; the element retains it.
class RichElementCustomNode : public RichElement
{
public:
    [[nodiscard]] static RichElementCustomNode* create(int tag, const Color3B& color, std::uint8_t opacity,
                                                       Node* node);

    // Holding the node here keeps it alive between layouts, when RichText removes all its
    // protected children.
    RefPtr<Node> _customNode;

private:
    RichElementCustomNode(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::CUSTOM, tag, color, opacity)
    {
    }
};

} // namespace kiln::ui
