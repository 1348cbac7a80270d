/*
 * Reads check boxes, radio buttons and radio button groups, and writes their option tables from
 * XML. Check box and radio button have separate table types with the same fields, so a shared
 * template applies them and a shared XML step collects their values; both work on the common base
 * class of the two widgets. The 1.x JSON and binary forms are handled by the check box reader
 * alone, driven by one table that pairs each image key with its loader. Groups have no images,
 * just the common options and one flag.
 */
#include "extensions/kilnstudio/reader/CheckBoxReader.h"

#include <array>

#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"

namespace kilnstudio
{

namespace
{
using kiln::ui::AbstractCheckButton;
using TextureResType = kiln::ui::Widget::TextureResType;

// The check box and radio button tables have the same fields: images, states, then the common options.
template <typename Option> void applyCheckButton(AbstractCheckButton* button, const Option* option)
{
    // The lambdas capture only the button pointer. The stored names differ from the widget's: the
    // "back" files are the box in its normal, selected and disabled states, while the "node" files
    // are the cross drawn in front.
    loadTexture(option->normalBackFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureBackGround(path, type); });
    loadTexture(option->pressedBackFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureBackGroundSelected(path, type); });
    loadTexture(option->nodeNormalFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureFrontCross(path, type); });
    loadTexture(option->disableBackFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureBackGroundDisabled(path, type); });
    loadTexture(option->nodeDisableFileData(), [button](const std::string& path, TextureResType type)
                { button->loadTextureFrontCrossDisabled(path, type); });
    // The display state drives both brightness and input, so a false value gives a dimmed button
    // that cannot be pressed. The checked state is independent of it: a disabled box can still be
    // selected.
    button->setSelected(option->checkedState());
    button->setBright(option->displayState());
    button->setEnabled(option->displayState());
    WidgetReader::applyCommonOptions(button, option->nodeOptions());
}
} // namespace

// ---- Check box
// -----------------------------------------------------------------------------------------------

CheckBoxReader* CheckBoxReader::getInstance()
{
    // Each reader class keeps its own instance, created on first use and never deleted by this
    // code. createInstance returns this shared object, so callers must not treat it as a fresh
    // one.
    static auto* instance = new CheckBoxReader();
    return instance;
}

kiln::Ref* CheckBoxReader::createInstance()
{
    return getInstance();
}

void CheckBoxReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    // The cast goes to the shared base class, so a game's own subclass of either button kind is
    // accepted. Another node, or null, is left unchanged.
    auto* button = dynamic_cast<AbstractCheckButton*>(node);
    if (button == nullptr)
        return;
    // A table that cannot be viewed changes nothing, so the widget keeps its current images and
    // states.
    if (const auto* option = OptionsDocument::view<schema::CheckBoxOption>(options, "CheckBoxOption"))
        applyCheckButton(button, option);
}

kiln::Node* CheckBoxReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // Refusal is tested before creation, so the caller gets either null or a check box the options
    // were applied to.
    if (OptionsDocument::refuses<schema::CheckBoxOption>(options, "CheckBoxOption"))
        return nullptr;
    kiln::ui::CheckBox* checkBox = kiln::ui::CheckBox::create();
    if (checkBox != nullptr)
        applyOptions(checkBox, options);
    return checkBox;
}

// ---- Radio button
// --------------------------------------------------------------------------------------------

RadioButtonReader* RadioButtonReader::getInstance()
{
    static auto* instance = new RadioButtonReader();
    return instance;
}

kiln::Ref* RadioButtonReader::createInstance()
{
    return getInstance();
}

void RadioButtonReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* button = dynamic_cast<AbstractCheckButton*>(node);
    if (button == nullptr)
        return;
    // The fields match those of the check box, but the table type is its own and must be named
    // here: the two differ in the defaults used for fields that were not written.
    if (const auto* option = OptionsDocument::view<schema::RadioButtonOption>(options, "RadioButtonOption"))
        applyCheckButton(button, option);
}

kiln::Node* RadioButtonReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::RadioButtonOption>(options, "RadioButtonOption"))
        return nullptr;
    kiln::ui::RadioButton* button = kiln::ui::RadioButton::create();
    if (button != nullptr)
        applyOptions(button, options);
    return button;
}

// ---- Radio button group
// --------------------------------------------------------------------------------------

RadioButtonGroupReader* RadioButtonGroupReader::getInstance()
{
    static auto* instance = new RadioButtonGroupReader();
    return instance;
}

kiln::Ref* RadioButtonGroupReader::createInstance()
{
    return getInstance();
}

void RadioButtonGroupReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* group = dynamic_cast<kiln::ui::RadioButtonGroup*>(node);
    if (group == nullptr)
        return;
    const auto* option =
        OptionsDocument::view<schema::RadioButtonGroupOption>(options, "RadioButtonGroupOption");
    if (option == nullptr)
        return;
    // The group's own flag is set after the common options. The radio buttons themselves are not
    // part of this table.
    applyCommonOptions(group, option->nodeOptions());
    group->setAllowedNoSelection(option->allowedNoSelection());
}

kiln::Node* RadioButtonGroupReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::RadioButtonGroupOption>(options, "RadioButtonGroupOption"))
        return nullptr;
    kiln::ui::RadioButtonGroup* group = kiln::ui::RadioButtonGroup::create();
    if (group != nullptr)
        applyOptions(group, options);
    return group;
}

// ---- 1.x layouts ------------------------------------------------------------------------------------------

namespace
{
using ImageLoad = void (AbstractCheckButton::*)(const std::string&, TextureResType);

// Pairs the key of an image in a 1.x layout with the method that loads it, so the JSON and binary
// forms share one list and cannot drift apart.
struct CheckImage
{
    const char* key;
    // A pointer to a member function of the base class; it is called on a widget with ->*.
    ImageLoad load;
};

// The five images of the 1.x forms, in the order of their user-data entries.
constexpr CheckImage CheckImages[] = {
    {"backGroundBoxData", &AbstractCheckButton::loadTextureBackGround},
    {"backGroundBoxSelectedData", &AbstractCheckButton::loadTextureBackGroundSelected},
    {"frontCrossData", &AbstractCheckButton::loadTextureFrontCross},
    {"backGroundBoxDisabledData", &AbstractCheckButton::loadTextureBackGroundDisabled},
    {"frontCrossDisabledData", &AbstractCheckButton::loadTextureFrontCrossDisabled},
};
} // namespace

void CheckBoxReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    // The base class handles the common widget keys first, for any widget. Only the image part
    // below needs the cast to succeed.
    WidgetReader::applyJsonProperties(widget, options);
    auto* checkBox = dynamic_cast<AbstractCheckButton*>(widget);
    if (checkBox == nullptr)
        return;
    const JsonReadHelper* json = JsonReadHelper::getInstance();
    // The list gets one entry per row of CheckImages, five at present. A new row enlarges it, and
    // its position decides which entry it fills.
    std::vector<std::string>& names = installResourceNames(checkBox, std::size(CheckImages));
    std::size_t entry = 0;
    for (const CheckImage& image : CheckImages)
    {
        const rapidjson::Value& data = json->getObject(options, image.key);
        const int type = json->getInt(data, "resourceType");
        // The type is passed along because it decides how the path is resolved, and the same value
        // then tells the loader where to look.
        std::string path = resourcePathFromJson(data, "path", type);
        (checkBox->*image.load)(path, static_cast<TextureResType>(type));
        // The move must come after the load, since it leaves path without a dependable value.
        // Entry 0 ends up with the box image and entry 4 with the disabled cross.
        names[entry++] = std::move(path);
    }
    applyJsonColorProperties(widget, options);
}

void CheckBoxReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                           BinaryJsonNode* options)
{
    auto* checkBox = dynamic_cast<AbstractCheckButton*>(widget);
    if (checkBox == nullptr || document == nullptr)
        return;
    // The begin and end calls bracket the whole pass over the members, so nothing may return from
    // this method between them. The returns inside the lambda leave only the current member.
    beginBinaryProperties(widget);
    forEachBinaryMember(document, options,
                        [&](const BinaryJsonNode* member, std::string_view name)
                        {
                            // Common members are consumed first; only names not taken there are
                            // compared with the image keys.
                            if (applyCommonBinaryMember(widget, document, member))
                                return;
                            for (const CheckImage& image : CheckImages)
                            {
                                // The name is a string view, so this compares characters and not
                                // pointers. Names that match no row fall through the loop and are
                                // ignored.
                                if (name != image.key)
                                    continue;
                                const int type = resourceTypeFromBinary(document, member);
                                (checkBox->*image.load)(resourcePathFromBinary(document, member, type),
                                                        static_cast<TextureResType>(type));
                                return;
                            }
                        });
    endBinaryProperties(widget);
}

// ---- XML form
// -------------------------------------------------------------------------------------------------

namespace
{
// The check box and radio button elements: the common options, the two states and the five images.
struct XmlCheckButton
{
    // Offsets mean something only in the builder that produced them, so this struct must be used
    // with the same builder it was read with.
    flatbuffers::Offset<schema::CommonNodeOption> nodeOptions;
    std::array<flatbuffers::Offset<schema::ResourceRef>, 5> images;
    // The initial values match the fallbacks used when the attributes are absent: unselected and
    // enabled.
    bool checkedState = false;
    bool displayState = true;
};

// Creates the nested tables in the builder and returns their offsets. It must run to its end
// before the caller starts the outer table, because flatbuffers does not allow one table to be
// built inside another.
XmlCheckButton readXmlCheckButton(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder)
{
    XmlCheckButton button;
    button.nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, builder);
    button.checkedState = xml::flag(objectData.attribute("CheckedState"), false);
    button.displayState = xml::flag(objectData.attribute("DisplayState"), true);
    // In the order of the table's fields 1 to 5.
    static constexpr std::array<std::string_view, 5> names = {"NormalBackFileData", "PressedBackFileData",
                                                              "NodeNormalFileData", "DisableBackFileData",
                                                              "NodeDisableFileData"};
    // Each slot starts as an empty node and stays so if its element is absent. If an element
    // occurs twice, the later one wins.
    std::array<pugi::xml_node, 5> elements;
    for (const pugi::xml_node& child : objectData.children())
    {
        // The slot comes from the name and not from the position in the document: a
        // DisableBackFileData element listed first still lands in slot 3.
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (child.name() == names[i])
                elements[i] = child;
        }
    }
    // References are created in slot order, after all elements are known, so the order of elements
    // in the XML does not affect the result. An absent element is passed on as an empty node.
    for (std::size_t i = 0; i < names.size(); ++i)
        button.images[i] = XmlLayoutConverter::getInstance()->createResourceRef(elements[i], builder);
    return button;
}
} // namespace

flatbuffers::Offset<flatbuffers::Table>
CheckBoxReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                     flatbuffers::FlatBufferBuilder* builder)
{
    // Tested before the builder is dereferenced for the shared step; without one the result is the
    // empty offset.
    if (builder == nullptr)
        return {};
    const XmlCheckButton button = readXmlCheckButton(objectData, *builder);
    // The table's selected state defaults to true: an unselected box is written explicitly.
    return xml::asTable(schema::CreateCheckBoxOption(
        *builder, button.nodeOptions, button.images[0], button.images[1], button.images[2], button.images[3],
        button.images[4], button.checkedState, button.displayState));
}

flatbuffers::Offset<flatbuffers::Table>
RadioButtonReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                        flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    // A radio button element without DisplayState comes back from the shared step as true. That
    // differs from the table's own default, so the value is really written and the button loads
    // enabled.
    const XmlCheckButton button = readXmlCheckButton(objectData, *builder);
    // Both states default to false in this table: only true values are written.
    return xml::asTable(schema::CreateRadioButtonOption(
        *builder, button.nodeOptions, button.images[0], button.images[1], button.images[2], button.images[3],
        button.images[4], button.checkedState, button.displayState));
}

flatbuffers::Offset<flatbuffers::Table>
RadioButtonGroupReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                             flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    // The nested common options are finished first, as for the buttons. The flag is a plain scalar
    // and needs no such preparation.
    const auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    const bool allowedNoSelection = xml::flag(objectData.attribute("AllowedNoSelection"));
    return xml::asTable(schema::CreateRadioButtonGroupOption(*builder, nodeOptions, allowedNoSelection));
}

} // namespace kilnstudio
