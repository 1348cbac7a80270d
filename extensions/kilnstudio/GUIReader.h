#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"

namespace kiln::ui
{
class Widget;
}

namespace kilnstudio
{

class BinaryJsonDocument;
class BinaryJsonNode;
class WidgetReaderProtocol;

// The registry of the 1.x UI reader: the folder of the layout being read, the design size of each file,
// the class-name aliases, the reader names for classes and widgets, and the custom-widget handlers. One
// instance, never freed.
class GUIReader : public kiln::Ref
{
public:
    // A member operation of the handler's target: (class name, widget, custom options document).
    using CustomHandler = void (kiln::Ref::*)(const std::string&, kiln::ui::Widget*, const rapidjson::Value&);

    // Creating the instance registers the 1.x widget readers and widget classes in the object factory
    // (names already registered keep their first registration); so does a call after the factory was
    // emptied.
    static GUIReader* getInstance();

    // The folder (with its trailing '/') of the layout being read, or empty.
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(std::string path) { _filePath = std::move(path); }

    void storeFileDesignSize(const std::string& fileName, const kiln::Size& size);
    // The stored design size; (0, 0) for a file never stored.
    kiln::Size getFileDesignSize(const std::string& fileName) const;

    // "Panel" -> "Layout", "Label" and "TextArea" -> "Text", "TextButton" -> "Button", "LabelAtlas" ->
    // "TextAtlas", "LabelBMFont" -> "TextBMFont"; any other name as it is.
    static std::string_view getAliasedClassName(std::string_view className);
    static std::string getReaderNameForClass(std::string_view className);
    // The reader of the widget's type, most derived type first; "WidgetReader" for any other widget and
    // empty for none.
    static std::string getReaderNameForWidget(const kiln::ui::Widget* widget);
    // The widget registered under the aliased class name (autoreleased); null when none is registered or
    // the object is no widget.
    [[nodiscard]] kiln::ui::Widget* createWidgetByClassName(std::string_view className) const;

    // The handler tables; a class name asked for is entered with empty values.
    kiln::Ref*& customHandlerTarget(const std::string& className) { return _customHandlerTargets[className]; }
    CustomHandler& customHandler(const std::string& className) { return _customHandlers[className]; }

private:
    GUIReader() = default;
    static void registerClasses();

    std::string _filePath;
    kiln::ValueMap _fileDesignSizes;
    std::unordered_map<std::string, kiln::Ref*> _customHandlerTargets;
    std::unordered_map<std::string, CustomHandler> _customHandlers;
};

// Reads a 1.x UI tree into widgets: the generation-independent operations.
class WidgetPropertiesReader : public kiln::Ref
{
public:
    ~WidgetPropertiesReader() override = default;

    // The root widget of a 1.x JSON document (autoreleased); null when its tree has no known class.
    [[nodiscard]] virtual kiln::ui::Widget*
    createWidget(const rapidjson::Value& root, const std::string& directory, const std::string& fileName) = 0;
    [[nodiscard]] virtual kiln::ui::Widget* widgetFromJson(const rapidjson::Value& object) = 0;
    virtual void applyJsonOptions(WidgetReaderProtocol* reader, kiln::ui::Widget* widget,
                                  const rapidjson::Value& options) = 0;
    virtual void applyCustomJsonOptions(const std::string& className, kiln::ui::Widget* widget,
                                        const rapidjson::Value& customOptions) = 0;
    [[nodiscard]] virtual kiln::ui::Widget* createWidgetFromBinary(BinaryJsonDocument* document,
                                                                   const BinaryJsonNode* root,
                                                                   const std::string& fileName) = 0;
    [[nodiscard]] virtual kiln::ui::Widget* widgetFromBinary(BinaryJsonDocument* document,
                                                             const BinaryJsonNode* node) = 0;
    virtual void applyBinaryOptions(WidgetReaderProtocol* reader, kiln::ui::Widget* widget,
                                    BinaryJsonDocument* document, const BinaryJsonNode* options) = 0;

protected:
    std::string _filePath;
};

// The reader of the 1.x documents: creates each widget by class name, hands its options to the widget
// reader of its class (or of its widget type, for a custom class), attaches the children by their
// parent's kind and gives the "animation" block to the UI action manager.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader
{
public:
    WidgetPropertiesReader0300() = default;
    ~WidgetPropertiesReader0300() override = default;

    [[nodiscard]] kiln::ui::Widget* createWidget(const rapidjson::Value& root, const std::string& directory,
                                                 const std::string& fileName) override;
    [[nodiscard]] kiln::ui::Widget* widgetFromJson(const rapidjson::Value& object) override;
    void applyJsonOptions(WidgetReaderProtocol* reader, kiln::ui::Widget* widget,
                          const rapidjson::Value& options) override;
    // Calls the handler registered for the class on its target; nothing without both.
    void applyCustomJsonOptions(const std::string& className, kiln::ui::Widget* widget,
                                const rapidjson::Value& customOptions) override;
    [[nodiscard]] kiln::ui::Widget* createWidgetFromBinary(BinaryJsonDocument* document,
                                                           const BinaryJsonNode* root,
                                                           const std::string& fileName) override;
    [[nodiscard]] kiln::ui::Widget* widgetFromBinary(BinaryJsonDocument* document,
                                                     const BinaryJsonNode* node) override;
    void applyBinaryOptions(WidgetReaderProtocol* reader, kiln::ui::Widget* widget,
                            BinaryJsonDocument* document, const BinaryJsonNode* options) override;
    // Custom binary options are not read.
    virtual void applyCustomBinaryOptions(const std::string& /*className*/, kiln::ui::Widget* /*widget*/,
                                          const rapidjson::Value& /*customOptions*/)
    {
    }

    // Trees deeper than this are cut there, and a binary tree stops growing at this many widgets
    // (both logged): a damaged document whose records point back at their parents cannot recurse
    // without end.
    static constexpr int MaxDepth = 128;
    static constexpr int MaxBinaryWidgets = 10000;

private:
    kiln::ui::Widget* widgetFromJsonAt(const rapidjson::Value& object, int depth);
    kiln::ui::Widget* widgetFromBinaryAt(BinaryJsonDocument* document, const BinaryJsonNode* node, int depth);
    // Applies the options through the reader of the class, or of the widget's type with the custom
    // property for a custom class.
    template <typename Apply>
    void applyThroughReader(const std::string& className, kiln::ui::Widget* widget, Apply&& apply,
                            std::string_view customProperty);
    static void attachChild(kiln::ui::Widget* parent, kiln::ui::Widget* child);
    static void storeDesignSize(const std::string& fileName, float width, float height);
    static void adoptContentSize(kiln::ui::Widget* widget, float width, float height);

    int _binaryWidgetsLeft = 0;
};

} // namespace kilnstudio
