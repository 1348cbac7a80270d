#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/reader/WidgetReaderProtocol.h"
#include "extensions/kilnstudio/schema/Common_generated.h"

namespace kilnstudio
{

// The reader of plain widgets ("Widget") and the base of every widget reader: the common node options
// applied to a widget with its touch, flips, size handling, callback names and layout component. Every
// reader class has one shared instance, never freed; the game framework derives its wrappers from them.
//
// It also reads the widget properties of 1.x layouts, from JSON objects and from binary JSON nodes; the
// binary path keeps working values in the reader between calls, so it is not re-entrant.
class WidgetReader : public kiln::Ref, public WidgetReaderProtocol, public NodeReaderProtocol
{
public:
    static WidgetReader* getInstance();
    static kiln::Ref* createInstance();

    WidgetReader();
    ~WidgetReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void applyJsonColorProperties(kiln::ui::Widget* widget, const rapidjson::Value& options);
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    // The XML form of a plain widget: its common options (CommonNodeOption). Every derived reader replaces
    // it.
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The options are a CommonNodeOption table; the node must be a widget.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The common options of a verified table on a widget; absent fields read as their defaults, absent
    // records leave their property as it was. Null arguments do nothing.
    static void applyCommonOptions(kiln::ui::Widget* widget, const schema::CommonNodeOption* options);
    // The common options of a widget's XML object element: the node form with the callback type and name.
    static flatbuffers::Offset<schema::CommonNodeOption>
    createCommonOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder);

    // ---- 1.x layouts ------------------------------------------------------------------------------------

    // The file path of a resource named under `key`: type 1 as written, type 0 behind the 1.x reader's
    // layout folder, any other type (or no text) empty.
    static std::string resourcePathFromJson(const rapidjson::Value& options, const char* key,
                                            int resourceType);
    // The same for a resource member of a binary object (path, plist file, resource type); a path of two
    // characters or fewer is empty.
    static std::string resourcePathFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* resource,
                                              int resourceType);

    // A list of `count` empty image and font names installed as the widget's user data, for tools that
    // show a 1.x widget's files. The widget owns the list (as its user object); it replaces earlier ones.
    static std::vector<std::string>& installResourceNames(kiln::ui::Widget* widget, std::size_t count);

    // Conversions of binary value texts: atoi (clamped to int), true exactly for the integer 1, and the
    // engine's decimal parsing of at most 256 characters.
    std::function<int(std::string_view)> parseInt;
    std::function<bool(std::string_view)> parseBool;
    std::function<float(std::string_view)> parseFloat;

protected:
    // The reader's registered name, for its log lines.
    virtual const char* readerName() const { return "WidgetReader"; }

    // The frame of every binary application: the working values taken from the widget (size, percents
    // and the window flag from zero), then put back.
    void beginBinaryProperties(kiln::ui::Widget* widget);
    void endBinaryProperties(kiln::ui::Widget* widget);
    // One member of a binary options node checked against the common widget names and the colour names;
    // true when it was one of them (and is applied or kept as a working value).
    bool applyCommonBinaryMember(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                 const BinaryJsonNode* member);
    // "capInsetsX", "capInsetsY", "capInsetsWidth" and "capInsetsHeight" into the rectangle; false for
    // any other name.
    bool readBinaryCapInset(std::string_view name, std::string_view value, kiln::Rect& insets) const;
    // The resource type of a resource member (its third child); 0 without one.
    int resourceTypeFromBinary(BinaryJsonDocument* document, const BinaryJsonNode* resource) const;

    kiln::Vec2 _workingSizePercent;
    kiln::Vec2 _workingPositionPercent;
    kiln::Vec2 _workingSize;
    kiln::Color3B _workingColor{0, 0, 0};
    int _workingOpacity = 255;
    kiln::Vec2 _workingPosition;
    // Set only by the layout reader's walk ("adaptScreen").
    bool _workingAdaptScreen = false;
    kiln::Vec2 _workingAnchorPoint;

private:
    void applyBinaryLayoutParameter(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                    const BinaryJsonNode* parameter);
};

} // namespace kilnstudio
