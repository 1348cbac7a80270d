/*
 * Builds the pieces of a rich text: each factory allocates an element through its class's private
 * constructor, which fixes the type, fills the public fields and returns the element autoreleased.
 * Arguments are stored unchecked, so a wrong path or font name only matters once the layout makes
 * a sprite or label from it.
 */
#include "engine/ui/RichElement.h"

#include "engine/2d/Node.h"

namespace kiln::ui
{

RichElementText* RichElementText::create(int tag, const Color3B& color, std::uint8_t opacity,
                                         const std::string& text, const std::string& fontName, float fontSize,
                                         std::uint32_t flags, const std::string& url,
                                         const Color3B& outlineColor, int outlineSize,
                                         const Color3B& shadowColor, const Size& shadowOffset,
                                         int shadowBlurRadius, const Color3B& glowColor)
{
    auto* element = new RichElementText(tag, color, opacity);
    element->_text = text;
    element->_fontName = fontName;
    element->_fontSize = fontSize;
    // Outline, shadow, glow and link values are stored whether or not their flag is set;
    // RichText::makeLabel ignores those without one.
    element->_flags = flags;
    element->_url = url;
    element->_outlineColor = outlineColor;
    element->_outlineSize = outlineSize;
    element->_shadowColor = shadowColor;
    element->_shadowOffset = shadowOffset;
    element->_shadowBlurRadius = shadowBlurRadius;
    element->_glowColor = glowColor;
    element->autorelease();
    return element;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, std::uint8_t opacity,
                                           const std::string& filePath, const std::string& url,
                                           int textureType)
{
    auto* element = new RichElementImage(tag, color, opacity);
    element->_filePath = filePath;
    element->_url = url;
    element->_textureType = textureType;
    element->autorelease();
    return element;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, std::uint8_t opacity)
{
    // Colour and opacity only satisfy the common constructor; the layout does not read them for a
    // line break.
    auto* element = new RichElementNewLine(tag, color, opacity);
    element->autorelease();
    return element;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, std::uint8_t opacity,
                                                     Node* node)
{
    auto* element = new RichElementCustomNode(tag, color, opacity);
    // A null node is accepted here and skipped by RichText::formatText.
    element->_customNode = RefPtr<Node>(node);
    element->autorelease();
    return element;
}

} // namespace kiln::ui
