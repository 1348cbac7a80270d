#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"
#include "engine/platform/SAXParser.h"
#include "engine/ui/RichElement.h"

namespace kiln::ui
{

class RichTextDefaults;

// The markup document actually parsed: the markup inside a font tag with the options' face, size and
// colour. The option texts are escaped, so a quote or an ampersand in them stays text.
std::string wrapRichTextMarkup(std::string_view markup, const RichTextDefaults& defaults);

// Parses the wrapped markup in place (it is decoded there) with the parser's mode 1, appending one
// element per text run, image tag and line-break tag. False on a parse error; the elements appended
// before the error stay.
[[nodiscard]] bool parseRichTextMarkup(std::string& wrappedMarkup, const RichTextDefaults& defaults,
                                       std::vector<RefPtr<RichElement>>& elements);

// Receives the parser's events for one parse: keeps the stack of text styles the tags push and pop, and
// turns text, "img" and "br" into elements. Tags outside the table are ignored (their content keeps the
// surrounding style); an end tag pops only what tags pushed, never the stack's unset floor.
class MyXMLVisitor : public SAXDelegator
{
public:
    // One style entry; unset fields leave resolution to the entries below.
    struct Attributes
    {
        std::string face;
        std::string url;
        float fontSize = -1.f;
        Color3B color = Color3B::BLACK;
        bool hasColor = false;
        bool bold = false;
        bool italics = false;
        int line = 0;   // 1 underline, 2 strike-through
        int effect = 0; // 1 outline, 2 shadow, 3 glow
        Color3B outlineColor = Color3B::BLACK;
        int outlineSize = -1; // an outline tag without a size: no outline width of its own
        Color3B shadowColor = Color3B::BLACK;
        Size shadowOffset;
        int shadowBlurRadius = 0; // a shadow tag without a blur radius: no blur
        Color3B glowColor = Color3B::BLACK;
    };

    using Handler = std::function<std::pair<ValueMap, RefPtr<RichElement>>(const ValueMap& attributes)>;
    struct TagBehavior
    {
        bool isFontElement = false;
        Handler handleVisitEnter;
    };

    static constexpr std::size_t kUnsetEntries = 20;

    // Registers the 13 tags (replacing earlier registrations of those names).
    MyXMLVisitor(const RichTextDefaults& defaults, std::vector<RefPtr<RichElement>>& elements);

    // Inserts or replaces a tag; an empty handler is refused.
    static void setTagDescription(const std::string& tag, bool isFontElement, Handler handler);
    static ValueMap tagAttrMapWithXMLElement(const char** attributes);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void characters(void* context, const char* text, std::size_t length) override;

    // Resolution over the stack, from the top down.
    std::string getFace() const;
    std::string getURL() const;
    float getFontSize() const;
    Color3B getColor() const;
    bool getBold() const;
    bool getItalics() const;
    bool getUnderline() const;
    bool getStrikethrough() const;
    std::tuple<bool, Color3B, int> getOutline() const;
    std::tuple<bool, Color3B, Size, int> getShadow() const;
    std::tuple<bool, Color3B> getGlow() const;

    std::size_t getStackDepth() const { return _styleStack.size(); }

private:
    Attributes entryFrom(const ValueMap& style) const;
    void pushElement(RichElement* element);

    std::vector<Attributes> _styleStack;
    const RichTextDefaults& _defaults;
    std::vector<RefPtr<RichElement>>& _elements;
};

} // namespace kiln::ui
