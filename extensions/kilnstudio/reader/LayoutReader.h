#pragma once

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio
{

// "Layout" (the editor's "Panel"): clipping, background colour or gradient, background image (plain or
// nine-slice) and size, then the common widget options.
class LayoutReader : public WidgetReader
{
public:
    static LayoutReader* getInstance();
    static kiln::Ref* createInstance();

    LayoutReader() = default;
    ~LayoutReader() override = default;

    // A LayoutOption table on a layout (or a page view, which is one).
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // ---- 1.x layouts ------------------------------------------------------------------------------------
    // The common widget keys, then size, clipping, background colours (with defaults by the widget's
    // class), image, insets and layout type, then the colour keys.
    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    // The common walk, then the layout walk; absent colours are black and the layout type is always set.
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;

protected:
    const char* readerName() const override { return "LayoutReader"; }
};

// "ScrollView": the layout's fields, then the inner container size, direction, bounce and scroll bars.
class ScrollViewReader : public LayoutReader
{
public:
    static ScrollViewReader* getInstance();
    static kiln::Ref* createInstance();

    ScrollViewReader() = default;
    ~ScrollViewReader() override = default;

    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // ---- 1.x layouts ------------------------------------------------------------------------------------
    // The layout's keys, then the inner size (200 x 200 when absent, in both forms), direction and bounce.
    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;

protected:
    const char* readerName() const override { return "ScrollViewReader"; }
};

// "ListView": the layout's fields, then bounce, direction with item gravity and the item margin. The
// loader adds the items.
class ListViewReader : public ScrollViewReader
{
public:
    static ListViewReader* getInstance();
    static kiln::Ref* createInstance();

    ListViewReader() = default;
    ~ListViewReader() override = default;

    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // ---- 1.x layouts ------------------------------------------------------------------------------------
    // The scroll view's keys, then the list's direction (horizontal when absent), gravity and item margin.
    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;

protected:
    const char* readerName() const override { return "ListViewReader"; }
};

// "PageView": read exactly as a layout; the loader adds the pages.
class PageViewReader : public LayoutReader
{
public:
    static PageViewReader* getInstance();
    static kiln::Ref* createInstance();

    PageViewReader() = default;
    ~PageViewReader() override = default;

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "PageViewReader"; }
};

} // namespace kilnstudio
