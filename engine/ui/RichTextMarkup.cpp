// The rich-text markup: the wrapper font tag, the tag table, the style stack and the elements it makes.
//
// The tag table is process-wide (main thread only), filled by every visitor. A visitor lives for one
// parse and appends retained elements to the caller's list.
#include "engine/ui/RichTextMarkup.h"

#include <cstdlib>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/ui/RichTextDefaults.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{

using D = RichTextDefaults;

// A local static is built at first use, so registering a tag does not depend on the order in which
// static objects are initialised.
std::unordered_map<std::string, MyXMLVisitor::TagBehavior>& tagTable()
{
    static std::unordered_map<std::string, MyXMLVisitor::TagBehavior> table;
    return table;
}

// Makes a text fit for a quoted attribute value: a double quote in a font face would otherwise end
// the value early. Each input character is handled once, so the ampersands added here are not
// escaped again.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The leading integer of a text, saturated (0 when there is none).
int leadingInt(const std::string& text)
{
    // `strtoll` stops at the first character that is no digit, so "50%" gives 50. Its range is
    // wider than the clamp's on platforms with a 32-bit int, and it saturates by itself beyond
    // that.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Null tells an absent key from one that holds an empty or false value. The pointer stays usable
// only while the map keeps the entry.
const Value* lookup(const ValueMap& map, const char* key)
{
    const auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

// Copies the listed attributes that are present into the style map under their keys.
ValueMap copyAttributes(const ValueMap& attributes,
                        std::initializer_list<std::pair<const char*, const char*>> names)
{
    ValueMap style;
    // An absent attribute leaves no key, so the style entry keeps that field unset and the
    // enclosing tag's value shows through. Values stay strings here; `entryFrom` converts them.
    for (const auto& [attribute, key] : names)
        if (const Value* v = lookup(attributes, attribute))
            style[key] = v->asString();
    return style;
}

// The result of a tag that changes only the style: the null element tells `startElement` that
// there is nothing to append.
std::pair<ValueMap, RefPtr<RichElement>> styleOnly(ValueMap style)
{
    return {std::move(style), nullptr};
}

// Without a usable `src` the result is null, and the tag adds nothing to the element list.
RefPtr<RichElement> imageElement(const ValueMap& attributes)
{
    const Value* src = lookup(attributes, "src");
    if (src == nullptr || src->asString().empty())
        return nullptr;
    int width = -1, height = -1;
    float scaleX = 1.f, scaleY = 1.f;
    // A percentage sets the scale and leaves the size unset, while a plain number sets the size
    // and leaves the scale: "50%" gives scale 0.5, "40" gives size 40. A negative number changes
    // neither.
    auto dimension = [&](const char* name, int& size, float& scale)
    {
        const Value* v = lookup(attributes, name);
        if (v == nullptr)
            return;
        const std::string text = v->asString();
        if (!text.empty() && text.back() == '%')
            scale = static_cast<float>(leadingInt(text)) / 100.f;
        else if (const int value = v->asInt(); value >= 0)
            size = value;
    };
    dimension("height", height, scaleY);
    dimension("width", width, scaleX);
    // The scale attributes are read after the dimensions, so they replace a scale taken from a
    // percentage. `scale` comes last and overrides both axes: width="50%" with scale="2" ends with
    // 2 on each axis.
    if (const Value* v = lookup(attributes, "scaleX"))
        scaleX = v->asFloat();
    if (const Value* v = lookup(attributes, "scaleY"))
        scaleY = v->asFloat();
    if (const Value* v = lookup(attributes, "scale"))
        scaleX = scaleY = v->asFloat();
    const Value* type = lookup(attributes, "type");
    const int textureType = type != nullptr ? type->asInt() : 0;
    RefPtr<RichElementImage> image(
        RichElementImage::create(0, Color3B::WHITE, 255, src->asString(), "", textureType));
    // -1 still means that no size was given, and the element then keeps the width it was created
    // with.
    if (width != -1)
        image->setWidth(width);
    if (height != -1)
        image->setHeight(height);
    image->_scaleX = scaleX;
    image->_scaleY = scaleY;
    return image;
}

// Runs for each new visitor, assigning the built-in names again and leaving tags under other names
// in place. The flag given with a tag decides whether its style is used: true pushes an entry at
// the opening tag and pops one at the closing tag, so `img` and `br`, which yield only elements,
// pass false.
void registerTags()
{
    auto flag = [](const char* key, Value value)
    {
        // Captured by copy because the handler stays in the table long after this call has
        // returned.
        return [key, value](const ValueMap&)
        {
            ValueMap style;
            style[key] = value;
            return styleOnly(std::move(style));
        };
    };
    MyXMLVisitor::setTagDescription("font", true,
                                    [](const ValueMap& a)
                                    {
                                        return styleOnly(
                                            copyAttributes(a, {{"size", D::KEY_FONT_SIZE},
                                                               {"color", D::KEY_FONT_COLOR_STRING},
                                                               {"face", D::KEY_FONT_FACE}}));
                                    });
    MyXMLVisitor::setTagDescription("b", true, flag(D::KEY_TEXT_BOLD, Value(true)));
    MyXMLVisitor::setTagDescription("i", true, flag(D::KEY_TEXT_ITALIC, Value(true)));
    MyXMLVisitor::setTagDescription("del", true, flag(D::KEY_TEXT_LINE, Value(D::VALUE_TEXT_LINE_DEL)));
    MyXMLVisitor::setTagDescription("u", true, flag(D::KEY_TEXT_LINE, Value(D::VALUE_TEXT_LINE_UNDER)));
    MyXMLVisitor::setTagDescription("small", true, flag(D::KEY_FONT_SMALL, Value(true)));
    MyXMLVisitor::setTagDescription("big", true, flag(D::KEY_FONT_BIG, Value(true)));
    MyXMLVisitor::setTagDescription(
        "img", false,
        [](const ValueMap& a) {
            return std::pair<ValueMap, RefPtr<RichElement>>{ValueMap(), imageElement(a)};
        });
    MyXMLVisitor::setTagDescription("a", true,
                                    [](const ValueMap& a) {
                                        // Only the URL is recorded; `entryFrom` adds the link's
                                        // colour, line and effect from the defaults.
                                        return styleOnly(copyAttributes(a, {{"href", D::KEY_URL}}));
                                    });
    MyXMLVisitor::setTagDescription(
        "br", false,
        [](const ValueMap&)
        {
            return std::pair<ValueMap, RefPtr<RichElement>>{
                ValueMap(), RefPtr<RichElement>(RichElementNewLine::create(0, Color3B::WHITE, 255))};
        });
    MyXMLVisitor::setTagDescription(
        "outline", true,
        [](const ValueMap& a)
        {
            ValueMap style =
                copyAttributes(a, {{"color", D::KEY_TEXT_OUTLINE_COLOR}, {"size", D::KEY_TEXT_OUTLINE_SIZE}});
            // Set whether or not attributes were given, so a bare tag also switches the effect on,
            // with the entry's initial colour and size.
            style[D::KEY_TEXT_STYLE] = D::VALUE_TEXT_STYLE_OUTLINE;
            return styleOnly(std::move(style));
        });
    MyXMLVisitor::setTagDescription("shadow", true,
                                    [](const ValueMap& a)
                                    {
                                        ValueMap style = copyAttributes(
                                            a, {{"color", D::KEY_TEXT_SHADOW_COLOR},
                                                {"offsetWidth", D::KEY_TEXT_SHADOW_OFFSET_WIDTH},
                                                {"offsetHeight", D::KEY_TEXT_SHADOW_OFFSET_HEIGHT},
                                                {"blurRadius", D::KEY_TEXT_SHADOW_BLUR_RADIUS}});
                                        // The style kind is what makes `entryFrom` look at the
                                        // shadow keys at all; without it the copied attributes
                                        // would have no effect.
                                        style[D::KEY_TEXT_STYLE] = D::VALUE_TEXT_STYLE_SHADOW;
                                        return styleOnly(std::move(style));
                                    });
    MyXMLVisitor::setTagDescription(
        "glow", true,
        [](const ValueMap& a)
        {
            ValueMap style = copyAttributes(a, {{"color", D::KEY_TEXT_GLOW_COLOR}});
            style[D::KEY_TEXT_STYLE] = D::VALUE_TEXT_STYLE_GLOW;
            return styleOnly(std::move(style));
        });
}

} // namespace

// ---- Wrapping and parsing ----------------------------------------------------------------------------

std::string wrapRichTextMarkup(std::string_view markup, const RichTextDefaults& defaults)
{
    const ValueMap& options = defaults.getDefaults();
    auto option = [&](const char* key)
    { return lookup(options, key) != nullptr ? lookup(options, key)->asString() : ""; };
    const Value* size = lookup(options, D::KEY_FONT_SIZE);
    // The markup goes in unescaped because its own tags must still be parsed; only the attribute
    // values are escaped. Since the wrapper is the outermost font tag, its entry lies below those
    // of the tags inside, which therefore override the defaults.
    return fmt::format("<font face=\"{}\" size=\"{}\" color=\"{}\">{}</font>",
                       escaped(option(D::KEY_FONT_FACE)), size != nullptr ? size->asFloat() : 12.f,
                       escaped(option(D::KEY_FONT_COLOR_STRING)), markup);
}

// The parser works inside `wrappedMarkup`, so its content should not be relied on as the source
// text afterwards. Elements appended before a parse error are not removed here; a caller that gets
// false may find a partial list.
bool parseRichTextMarkup(std::string& wrappedMarkup, const RichTextDefaults& defaults,
                         std::vector<RefPtr<RichElement>>& elements)
{
    MyXMLVisitor visitor(defaults, elements);
    SAXParser parser;
    parser.setDelegator(&visitor);
    return parser.parseInPlace(wrappedMarkup.data(), wrappedMarkup.size(), SAXParser::CollapseSpaces);
}

// ---- Visitor -----------------------------------------------------------------------------------------

MyXMLVisitor::MyXMLVisitor(const RichTextDefaults& defaults, std::vector<RefPtr<RichElement>>& elements)
    : _styleStack(kUnsetEntries), _defaults(defaults), _elements(elements)
{
    registerTags();
}

void MyXMLVisitor::setTagDescription(const std::string& tag, bool isFontElement, Handler handler)
{
    // Calling an empty `std::function` throws, so it is refused here, before `startElement` could
    // invoke it.
    KILN_CHECK_RETURN(handler != nullptr, , logger, "rich-text tag '{}' without a handler refused", tag);
    // Assignment replaces an earlier description of the same tag.
    tagTable()[tag] = TagBehavior{isFontElement, std::move(handler)};
}

ValueMap MyXMLVisitor::tagAttrMapWithXMLElement(const char** attributes)
{
    ValueMap map;
    // The array alternates names and values and ends with a null name, hence the step of two. A
    // repeated name keeps its last value.
    for (const char** a = attributes; a != nullptr && a[0] != nullptr; a += 2)
        if (a[1] != nullptr)
            map[a[0]] = a[1];
    return map;
}

// Runs before the new entry is pushed, so `getFontSize` still answers for the enclosing tags.
// Fields the tag does not mention keep their unset marks, which the getters skip.
MyXMLVisitor::Attributes MyXMLVisitor::entryFrom(const ValueMap& style) const
{
    Attributes entry;
    if (const Value* v = lookup(style, D::KEY_FONT_SIZE))
        entry.fontSize = v->asFloat();
    // Relative sizes build on the enclosing size: within 12, small gives 9.6 and big gives 15, and
    // a big inside that big gives 18.75. They replace an explicit size from the same map.
    if (lookup(style, D::KEY_FONT_SMALL) != nullptr)
        entry.fontSize = getFontSize() * 0.8f;
    if (lookup(style, D::KEY_FONT_BIG) != nullptr)
        entry.fontSize = getFontSize() * 1.25f;
    if (const Value* v = lookup(style, D::KEY_FONT_COLOR_STRING))
    {
        entry.color = RichTextDefaults::colorFromString(v->asString());
        entry.hasColor = true;
    }
    if (const Value* v = lookup(style, D::KEY_FONT_FACE))
        entry.face = v->asString();
    // Only the presence of the key counts for bold and italics; its value is not read.
    if (lookup(style, D::KEY_TEXT_BOLD) != nullptr)
        entry.bold = true;
    if (lookup(style, D::KEY_TEXT_ITALIC) != nullptr)
        entry.italics = true;
    // In `line`, 1 stands for underline and 2 for strikethrough, the numbers `getUnderline` and
    // `getStrikethrough` search for.
    if (const Value* v = lookup(style, D::KEY_TEXT_LINE))
    {
        const std::string line = v->asString();
        if (line == D::VALUE_TEXT_LINE_DEL)
            entry.line = 2;
        else if (line == D::VALUE_TEXT_LINE_UNDER)
            entry.line = 1;
    }
    // Applied after the tag's own font values, so the link colour replaces a colour from the same
    // map, while bold and italics are only added to.
    if (const Value* v = lookup(style, D::KEY_URL))
    {
        entry.url = v->asString();
        entry.color = _defaults.getAnchorFontColor3B();
        entry.hasColor = true;
        entry.bold = entry.bold || _defaults.isAnchorTextBoldEnabled();
        entry.italics = entry.italics || _defaults.isAnchorTextItalicEnabled();
        if (_defaults.isAnchorTextUnderlineEnabled())
            entry.line = 1;
        if (_defaults.isAnchorTextDelEnabled())
            entry.line = 2;
        // In `effect`, 1 is outline, 2 is shadow and 3 is glow. An entry holds a single effect;
        // several are combined by nesting tags.
        if (_defaults.isAnchorTextOutlineEnabled())
        {
            entry.effect = 1;
            entry.outlineColor = _defaults.getAnchorTextOutlineColor3B();
            entry.outlineSize = _defaults.getAnchorTextOutlineSize();
        }
        if (_defaults.isAnchorTextShadowEnabled())
        {
            entry.effect = 2;
            entry.shadowColor = _defaults.getAnchorTextShadowColor3B();
            entry.shadowOffset = _defaults.getAnchorTextShadowOffset();
            entry.shadowBlurRadius = _defaults.getAnchorTextShadowBlurRadius();
        }
        if (_defaults.isAnchorTextGlowEnabled())
        {
            entry.effect = 3;
            entry.glowColor = _defaults.getAnchorTextGlowColor3B();
        }
    }
    // Comes after the link defaults, so an effect named in the same map replaces the one a link
    // would get.
    if (const Value* v = lookup(style, D::KEY_TEXT_STYLE))
    {
        const std::string kind = v->asString();
        if (kind == D::VALUE_TEXT_STYLE_OUTLINE)
        {
            entry.effect = 1;
            if (const Value* c = lookup(style, D::KEY_TEXT_OUTLINE_COLOR))
                entry.outlineColor = RichTextDefaults::colorFromString(c->asString());
            if (const Value* s = lookup(style, D::KEY_TEXT_OUTLINE_SIZE))
                entry.outlineSize = s->asInt();
        }
        else if (kind == D::VALUE_TEXT_STYLE_SHADOW)
        {
            entry.effect = 2;
            if (const Value* c = lookup(style, D::KEY_TEXT_SHADOW_COLOR))
                entry.shadowColor = RichTextDefaults::colorFromString(c->asString());
            const Value* w = lookup(style, D::KEY_TEXT_SHADOW_OFFSET_WIDTH);
            const Value* h = lookup(style, D::KEY_TEXT_SHADOW_OFFSET_HEIGHT);
            // The offset changes only when both parts are given; offsetWidth alone leaves the
            // entry's initial offset.
            if (w != nullptr && h != nullptr)
                entry.shadowOffset = Size(w->asFloat(), h->asFloat());
            if (const Value* r = lookup(style, D::KEY_TEXT_SHADOW_BLUR_RADIUS))
                entry.shadowBlurRadius = r->asInt();
        }
        else if (kind == D::VALUE_TEXT_STYLE_GLOW)
        {
            entry.effect = 3;
            if (const Value* c = lookup(style, D::KEY_TEXT_GLOW_COLOR))
                entry.glowColor = RichTextDefaults::colorFromString(c->asString());
        }
    }
    return entry;
}

// The `RefPtr` built here gives the list its own hold on the element, which must outlast the
// visitor.
void MyXMLVisitor::pushElement(RichElement* element)
{
    _elements.emplace_back(element);
}

void MyXMLVisitor::startElement(void*, const char* name, const char** attributes)
{
    // An unknown tag is skipped without failing the parse; text inside it still arrives through
    // `characters` and takes the enclosing style.
    const auto found = tagTable().find(name);
    if (found == tagTable().end())
        return;
    // Copied because the handler may itself call `setTagDescription`, which could replace the
    // entry, and with it the handler being run.
    const TagBehavior behavior = found->second;
    auto [style, element] = behavior.handleVisitEnter(tagAttrMapWithXMLElement(attributes));
    // Pushed before the element is coloured, so a tag that yields both a style and an element
    // applies its style to that element.
    if (behavior.isFontElement)
        _styleStack.push_back(entryFrom(style));
    if (element == nullptr)
        return;
    // Handlers do not see the style stack, so an image receives its colour and link here and a
    // line break its colour. Other element types keep what their handler set.
    if (element->_type == RichElement::Type::IMAGE)
    {
        auto* image = static_cast<RichElementImage*>(element.get());
        image->_color = getColor();
        image->setUrl(getURL());
    }
    else if (element->_type == RichElement::Type::NEWLINE)
        element->_color = getColor();
    pushElement(element.get());
}

void MyXMLVisitor::endElement(void*, const char* name)
{
    // The same flag that caused the push decides the pop, which keeps the stack in step with the
    // nesting; closing `img` or `br` must not remove an enclosing style.
    const auto found = tagTable().find(name);
    if (found == tagTable().end() || !found->second.isFontElement)
        return;
    // The entries the stack was built with set nothing and are never popped.
    if (_styleStack.size() > kUnsetEntries)
        _styleStack.pop_back();
}

// Each run of text becomes an element with the style resolved at this moment, so later pushes and
// pops do not affect it. The text is copied, as it lies in the parser's buffer.
void MyXMLVisitor::characters(void*, const char* text, std::size_t length)
{
    std::uint32_t flags = 0;
    if (getItalics())
        flags |= RichElementText::ITALICS_FLAG;
    if (getBold())
        flags |= RichElementText::BOLD_FLAG;
    if (getUnderline())
        flags |= RichElementText::UNDERLINE_FLAG;
    if (getStrikethrough())
        flags |= RichElementText::STRIKETHROUGH_FLAG;
    const std::string url = getURL();
    if (!url.empty())
        flags |= RichElementText::URL_FLAG;
    const auto [outline, outlineColor, outlineSize] = getOutline();
    const auto [shadow, shadowColor, shadowOffset, shadowBlur] = getShadow();
    const auto [glow, glowColor] = getGlow();
    if (outline)
        flags |= RichElementText::OUTLINE_FLAG;
    if (shadow)
        flags |= RichElementText::SHADOW_FLAG;
    if (glow)
        flags |= RichElementText::GLOW_FLAG;
    pushElement(RichElementText::create(0, getColor(), 255, std::string(text, length), getFace(),
                                        getFontSize(), flags, url, outlineColor, outlineSize, shadowColor,
                                        shadowOffset, shadowBlur, glowColor));
}

// ---- Resolution --------------------------------------------------------------------------------------

std::string MyXMLVisitor::getFace() const
{
    // The innermost entry with a face wins; an empty face counts as unset.
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (!it->face.empty())
            return it->face;
    return "fonts/Marker Felt.ttf";
}

std::string MyXMLVisitor::getURL() const
{
    // An empty URL counts as unset too, so the search goes on to an enclosing link.
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (!it->url.empty())
            return it->url;
    return {};
}

float MyXMLVisitor::getFontSize() const
{
    // -1 marks an entry without a size. It is stored, not computed, so the exact comparison is
    // reliable.
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (it->fontSize != -1.f)
            return it->fontSize;
    return 12.f;
}

Color3B MyXMLVisitor::getColor() const
{
    // A separate flag is needed because every colour value, white included, can be a real choice.
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (it->hasColor)
            return it->color;
    return Color3B::WHITE;
}

// Any entry can switch bold on and none can switch it off, so the search direction does not
// matter.
bool MyXMLVisitor::getBold() const
{
    for (const Attributes& a : _styleStack)
        if (a.bold)
            return true;
    return false;
}

bool MyXMLVisitor::getItalics() const
{
    for (const Attributes& a : _styleStack)
        if (a.italics)
            return true;
    return false;
}

// Underline and strikethrough are searched for separately, so text in a `u` tag inside a `del` tag
// gets both, although each entry holds only one line value.
bool MyXMLVisitor::getUnderline() const
{
    for (const Attributes& a : _styleStack)
        if (a.line == 1)
            return true;
    return false;
}

bool MyXMLVisitor::getStrikethrough() const
{
    for (const Attributes& a : _styleStack)
        if (a.line == 2)
            return true;
    return false;
}

// Each effect has its own search, so an outline tag around a shadow tag gives the inner text both.
// Of two nested outlines, the inner one supplies colour and size.
std::tuple<bool, Color3B, int> MyXMLVisitor::getOutline() const
{
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (it->effect == 1)
            return {true, it->outlineColor, it->outlineSize};
    return {false, Color3B::WHITE, -1};
}

// All values come from one entry: an inner shadow that names only a colour uses its own initial
// offset and blur, not those of an outer shadow.
std::tuple<bool, Color3B, Size, int> MyXMLVisitor::getShadow() const
{
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (it->effect == 2)
            return {true, it->shadowColor, it->shadowOffset, it->shadowBlurRadius};
    return {false, Color3B::BLACK, Size(2.f, -2.f), 0};
}

// The colour returned with false is a filler; `characters` sets the glow flag only when the first
// value is true.
std::tuple<bool, Color3B> MyXMLVisitor::getGlow() const
{
    for (auto it = _styleStack.rbegin(); it != _styleStack.rend(); ++it)
        if (it->effect == 3)
            return {true, it->glowColor};
    return {false, Color3B::WHITE};
}

} // namespace kiln::ui
