#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/reader/WidgetReaderProtocol.h"
#include "extensions/kilnstudio/schema/Common_generated.h"

namespace kilnstudio
{

// The reader of plain widgets ("Widget") and the base of every widget reader: the common node options
// applied to a widget with its touch, flips, size handling, callback names and layout component. Every
// reader class has one shared instance, never freed; the game framework derives its wrappers from them.
//
// The 1.x JSON and binary JSON forms are not read yet: those entry points log a refusal and leave the
// widget as it is.
class WidgetReader : public kiln::Ref, public WidgetReaderProtocol, public NodeReaderProtocol
{
public:
    static WidgetReader* getInstance();
    static kiln::Ref* createInstance();

    WidgetReader() = default;
    ~WidgetReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void applyJsonColorProperties(kiln::ui::Widget* widget, const rapidjson::Value& options);
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    // The XML form of a plain widget: its common options (CommonNodeOption). Every derived reader replaces
    // it.
    flatbuffers::Offset<flatbuffers::Table> createOptionsFromXml(const pugi::xml_node& objectData,
                                                                 flatbuffers::FlatBufferBuilder* builder) override;
    // The options are a CommonNodeOption table; the node must be a widget.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The common options of a verified table on a widget; absent fields read as their defaults, absent
    // records leave their property as it was. Null arguments do nothing.
    static void applyCommonOptions(kiln::ui::Widget* widget, const schema::CommonNodeOption* options);
    // The common options of a widget's XML object element: the node form with the callback type and name.
    static flatbuffers::Offset<schema::CommonNodeOption>
    createCommonOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder);

protected:
    // The reader's registered name, for its log lines.
    virtual const char* readerName() const { return "WidgetReader"; }
};

} // namespace kilnstudio
