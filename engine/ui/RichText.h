#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichTextDefaults.h"
#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
class Sprite;
} // namespace kiln

namespace kiln::ui
{

// One paragraph of styled text runs, inline images and line breaks, from markup. Laid out lazily
// before the next draw: wrapped over the widget's custom width per word or per character (the usual
// mode), or, when the widget ignores its custom size, one node per element with lines ending only at
// line breaks. The laid-out labels and sprites are protected children; links and images are touchable
// and open their URL through the handler, or through the system for http and https links. Main thread
// only.
class RichText : public Widget
{
public:
    using OpenUrlHandler = std::function<void(std::string_view url)>;

    // Null when the markup does not parse (the partly built widget is discarded).
    [[nodiscard]] static RichText* createWithXML(std::string_view markup, const ValueMap& defaults = {},
                                                 OpenUrlHandler handler = nullptr);
    [[nodiscard]] bool initWithXML(std::string_view markup, const ValueMap& defaults, OpenUrlHandler handler);

    // Copies the option keys present (see RichTextDefaults); others are ignored.
    void setDefaults(const ValueMap& defaults) { _defaults.setDefaults(defaults); }
    const RichTextDefaults& getDefaults() const { return _defaults; }
    static Color3B colorFromString(std::string_view text) { return RichTextDefaults::colorFromString(text); }

    // Replaces the content; the same markup again changes nothing. False on a parse error.
    [[nodiscard]] bool setMarkup(std::string_view markup);
    const std::vector<RefPtr<RichElement>>& getElements() const { return _elements; }

    // The handler, when the widget has one (also for an empty URL); otherwise http and https links go to
    // the application's URL opening (Application::openURL) and others are refused with a log line.
    void openUrl(std::string_view url);

    // Lays the elements out when the layout is dirty (or `force`).
    void formatText(bool force = false);
    bool isLayoutDirty() const { return _layoutDirty; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescription() const override { return "RichText"; }

protected:
    RichText() = default;
    ~RichText() override = default;

    void initRenderer() override {}
    void adaptRenderers() override { formatText(false); }

private:
    void addNewLine();
    void pushToCurrentLine(Node* node);
    Label* makeLabel(const RichElementText& element, const std::string& text, bool fileFont);
    Sprite* makeSprite(const RichElementImage& element) const;
    void layoutTextElement(const RichElementText& element);
    void layoutImageElement(const RichElementImage& element);
    void layoutCustomNode(Node* node);
    void addLinkComponent(Node* node, const std::string& url);
    void placeRenderers();

    bool _layoutDirty = true;
    std::vector<RefPtr<RichElement>> _elements;
    std::vector<std::vector<RefPtr<Node>>> _lineRenderers;
    std::vector<float> _lineHeights;
    float _leftSpaceWidth = 0.f;
    RichTextDefaults _defaults;
    OpenUrlHandler _openUrlHandler;
    std::string _markupSource;
    std::string _markupBuffer;
};

} // namespace kiln::ui
