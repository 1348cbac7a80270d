#pragma once

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio
{

// "CheckBox": the five images, the selected and display states, then the common widget options.
class CheckBoxReader : public WidgetReader
{
public:
    static CheckBoxReader* getInstance();
    static kiln::Ref* createInstance();

    CheckBoxReader() = default;
    ~CheckBoxReader() override = default;

    // A CheckBoxOption table on any check button.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // ---- 1.x layouts ------------------------------------------------------------------------------------
    // The common widget keys, the five images (their names kept in a five-entry user-data list), then the
    // colour keys. The selected state is left as it was.
    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;

protected:
    const char* readerName() const override { return "CheckBoxReader"; }
};

// "RadioButton": the check box's table and steps, with unselected and disabled as the defaults.
class RadioButtonReader : public WidgetReader
{
public:
    static RadioButtonReader* getInstance();
    static kiln::Ref* createInstance();

    RadioButtonReader() = default;
    ~RadioButtonReader() override = default;

    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "RadioButtonReader"; }
};

// "RadioButtonGroup": the common widget options first, then whether no selection is allowed. The loader
// joins the group's radio buttons to it.
class RadioButtonGroupReader : public WidgetReader
{
public:
    static RadioButtonGroupReader* getInstance();
    static kiln::Ref* createInstance();

    RadioButtonGroupReader() = default;
    ~RadioButtonGroupReader() override = default;

    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "RadioButtonGroupReader"; }
};

} // namespace kilnstudio
