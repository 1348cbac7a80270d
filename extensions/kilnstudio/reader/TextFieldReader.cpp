/*
 * Reads text fields from three saved forms and writes the option tables for two kinds of field.
 * JSON and binary-JSON properties go straight onto an existing TextField widget. XML layouts are
 * first turned into FlatBuffers tables, which later build or fill the nodes. XmlFieldValues
 * gathers the XML attributes the two kinds share, so each reader adds only its own. Strings and
 * nested tables have to be finished before an option table is started, which fixes the order of
 * steps in both createOptionsFromXml methods. The two readers differ when loading: one fills a
 * widget it is given, the other builds its field from the table.
 */
#include "extensions/kilnstudio/reader/TextFieldReader.h"

#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextFieldEx.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/OldLayoutSupport.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

namespace
{
using oldlayout::jsonFontName;
using oldlayout::widgetAs;
using xmlform::ResourceKind;

// What both text fields read of the XML form; the extended field adds its switches and colours.
struct XmlFieldValues
{
    // These initial values stand for attributes the XML leaves out, so an element without FontSize
    // is written with size 20.
    int fontSize = 20;
    // The string views point into the XML document or at literals and copy nothing. The document
    // has to stay alive and unchanged until write() has stored the texts.
    std::string_view fontName = "";
    std::string_view labelText = "";
    std::string_view placeHolderText;
    std::string_view passwordStyleText = "*";
    // The extended field applies this length unconditionally, the plain text field only when
    // maxLengthEnable is set.
    int maxLengthText = 10;
    bool isLocalized = false;
    bool passwordEnable = false;
    // The text field only.
    bool isCustomSize = false;
    bool maxLengthEnable = false;
    // The extended field only.
    bool enabled = true;
    // Both switches start as true, so an extended field is locked only when the XML says so.
    bool editable = true;

    // The default placeholder differs per reader and is kept as a view, so the argument has to
    // outlive this object. Both callers pass a literal.
    explicit XmlFieldValues(std::string_view placeholder) : placeHolderText(placeholder) {}

    // Takes the attribute when it is one of the shared names; false otherwise.
    bool take(const pugi::xml_attribute& attribute)
    {
        // A name outside the shared set changes nothing here and is left to the caller.
        // FontSize="24" sets fontSize to 24 and returns true, while IsCustomSize returns false and
        // is then tried against the reader's own names.
        const std::string_view name = attribute.name();
        if (name == "FontSize")
            fontSize = xml::integer(attribute);
        else if (name == "FontName")
            fontName = attribute.value();
        else if (name == "LabelText")
            labelText = attribute.value();
        else if (name == "PlaceHolderText")
            placeHolderText = attribute.value();
        else if (name == "PasswordStyleText")
            passwordStyleText = attribute.value();
        else if (name == "MaxLengthText")
            maxLengthText = xml::integer(attribute);
        else if (name == "IsLocalized")
            isLocalized = xml::flag(attribute);
        else if (name == "PasswordEnable")
            passwordEnable = xml::flag(attribute);
        else
            return false;
        return true;
    }

    // The font reference and strings, written before the table starts.
    struct Offsets
    {
        // Offsets are positions in one builder's buffer and mean nothing in another, so they have
        // to be added to a table of the builder that write() was given.
        flatbuffers::Offset<schema::ResourceRef> fontResource;
        flatbuffers::Offset<flatbuffers::String> fontName;
        flatbuffers::Offset<flatbuffers::String> labelText;
        flatbuffers::Offset<flatbuffers::String> placeHolderText;
        flatbuffers::Offset<flatbuffers::String> passwordStyleText;
    };
    // Stores the texts in the builder and returns where they are. FlatBuffers forbids creating a
    // string or another table while a table is open, so this has to run before the option builder
    // is constructed.
    Offsets write(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder) const
    {
        // Passing the length lets a view be stored without relying on a terminator. An empty view
        // becomes an empty string in the buffer, not an absent field.
        auto text = [&builder](std::string_view value)
        { return builder.CreateString(value.data(), value.size()); };
        Offsets offsets;
        offsets.fontResource =
            xmlform::resourceOf(objectData.child("FontResource"), builder, ResourceKind::FileOnly);
        offsets.fontName = text(fontName);
        offsets.labelText = text(labelText);
        offsets.placeHolderText = text(placeHolderText);
        offsets.passwordStyleText = text(passwordStyleText);
        return offsets;
    }

    // The fields both tables hold, into either table's builder.
    template <typename OptionBuilder>
    void addShared(OptionBuilder& option, flatbuffers::Offset<schema::CommonNodeOption> nodeOptions,
                   const Offsets& offsets) const
    {
        // The two generated builders have no common base class. The template relies on both having
        // add functions with the same names, so a field renamed in one schema stops this from
        // compiling.
        option.add_nodeOptions(nodeOptions);
        option.add_fontResource(offsets.fontResource);
        option.add_fontName(offsets.fontName);
        option.add_fontSize(fontSize);
        option.add_labelText(offsets.labelText);
        option.add_placeHolderText(offsets.placeHolderText);
        option.add_passwordEnable(passwordEnable);
        option.add_passwordStyleText(offsets.passwordStyleText);
        option.add_maxLengthText(maxLengthText);
        option.add_isLocalized(isLocalized);
    }
};

// A localized text keeps only its first line; a stored one is used whole.
std::string fieldText(const flatbuffers::String* text, bool localized)
{
    // With localized set, "Name\nHint" is cut to "Name", and a text that starts with a line feed
    // becomes empty. Without it the same text keeps both lines.
    std::string result = localizedText(text, localized);
    if (localized)
    {
        const std::size_t lineFeed = result.find('\n');
        if (lineFeed != std::string::npos)
            result.resize(lineFeed);
    }
    return result;
}
} // namespace

// ---- Text field
// ----------------------------------------------------------------------------------------------

TextFieldReader* TextFieldReader::getInstance()
{
    // Created on the first call and shared by later callers; nothing here deletes it.
    static auto* instance = new TextFieldReader();
    return instance;
}

kiln::Ref* TextFieldReader::createInstance()
{
    // Returns the shared reader instead of a new object, so two calls give the same pointer.
    return getInstance();
}

// Applies the common widget properties first, then the text-field ones, then the colours. A widget
// of another type still gets the first and last step.
void TextFieldReader::applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::applyJsonProperties(widget, options);
    if (auto* field = widgetAs<kiln::ui::TextField>(widget, readerName(), "text field"))
    {
        const JsonReadHelper* json = JsonReadHelper::getInstance();
        // A missing placeholder key leaves the widget's placeholder alone, whereas the text, font
        // size and font name below are written even when their keys are missing.
        if (json->hasKey(options, "placeHolder"))
            field->setPlaceHolder(json->getString(options, "placeHolder", "input words here"));
        field->setString(json->getString(options, "text", "Text Tield"));
        field->setFontSize(json->getInt(options, "fontSize", 20));
        field->setFontName(jsonFontName(json->getString(options, "fontName", "")));
        // Both sides are needed: a width without a height is ignored, and the touch size stays as
        // it was.
        if (json->hasKey(options, "touchSizeWidth") && json->hasKey(options, "touchSizeHeight"))
            field->setTouchSize(kiln::Size(json->getFloat(options, "touchSizeWidth"),
                                           json->getFloat(options, "touchSizeHeight")));
        // The limit is read only when the switch is on. With maxLengthEnable true and no maxLength
        // key, the field is limited to 10.
        const bool maxLengthEnabled = json->getBool(options, "maxLengthEnable");
        field->setMaxLengthEnabled(maxLengthEnabled);
        if (maxLengthEnabled)
            field->setMaxLength(json->getInt(options, "maxLength", 10));
        const bool passwordEnabled = json->getBool(options, "passwordEnable");
        field->setPasswordEnabled(passwordEnabled);
        if (passwordEnabled)
            field->setPasswordStyleText(json->getString(options, "passwordStyleText", "*"));
    }
    // Kept outside the type check, so the colours also reach a widget that is no text field.
    applyJsonColorProperties(widget, options);
}

// Members are applied one by one in the order they are stored, so nothing here may depend on a
// member that comes later. Unlike in the JSON form, a missing member writes no default.
void TextFieldReader::applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                                            BinaryJsonNode* options)
{
    if (widget == nullptr)
        return;
    // A null result does not end the method: the common members are still applied to the widget,
    // and only the text-field ones are skipped.
    auto* field = widgetAs<kiln::ui::TextField>(widget, readerName(), "text field");
    // Opens the bracket that endBinaryProperties closes. The members have to be applied between
    // the two calls, so avoid an early return after this line.
    beginBinaryProperties(widget);
    forEachBinaryMember(
        document, options,
        [&](const BinaryJsonNode* member, std::string_view name)
        {
            // The common members get the first look. A name they take does not reach the chain
            // below, even if it is also listed there.
            if (applyCommonBinaryMember(widget, document, member) || field == nullptr)
                return;
            // The value arrives as text whatever its meaning, so numbers and switches are parsed
            // in the branches. Width and height are separate members, and each keeps the other
            // side: 120 and then 40 give first (120, old height), then (120, 40).
            const char* value = member->getValue(document);
            if (name == "placeHolder")
                field->setPlaceHolder(value);
            else if (name == "text")
                field->setString(value);
            else if (name == "fontSize")
                field->setFontSize(parseInt(value));
            else if (name == "fontName")
                field->setFontName(value);
            else if (name == "touchSizeWidth")
                field->setTouchSize(kiln::Size(parseFloat(value), field->getTouchSize().height));
            else if (name == "touchSizeHeight")
                field->setTouchSize(kiln::Size(field->getTouchSize().width, parseFloat(value)));
            else if (name == "maxLengthEnable")
                field->setMaxLengthEnabled(parseBool(value));
            else if (name == "maxLength")
                field->setMaxLength(parseInt(value));
            else if (name == "passwordEnable")
                field->setPasswordEnabled(parseBool(value));
            else if (name == "passwordStyleText")
                field->setPasswordStyleText(value);
        });
    endBinaryProperties(widget);
}

// Collects the attributes, writes the nested data, then writes the table that applyOptions reads.
// A null builder gives a null offset and writes nothing.
flatbuffers::Offset<flatbuffers::Table>
TextFieldReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                      flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    // The common options are a table of their own and have to be complete before the text-field
    // table is opened below.
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    XmlFieldValues values("Text Field");
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        // Shared names are handled first; what remains is compared with the two names only this
        // table stores. Unknown attributes are passed over.
        if (values.take(attribute))
            continue;
        const std::string_view name = attribute.name();
        if (name == "IsCustomSize")
            values.isCustomSize = xml::flag(attribute);
        else if (name == "MaxLengthEnable")
            values.maxLengthEnable = xml::flag(attribute);
    }
    const XmlFieldValues::Offsets offsets = values.write(objectData, *builder);

    // From here to Finish() the table is open, so only scalars and offsets made earlier may be
    // added.
    schema::TextFieldOptionBuilder option(*builder);
    values.addShared(option, nodeOptions, offsets);
    option.add_maxLengthEnable(values.maxLengthEnable);
    option.add_isCustomSize(values.isCustomSize);
    // The reader interface deals in untyped tables, so the typed offset is rewrapped with the same
    // position. Whoever reads it has to ask for TextFieldOption again.
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

// Fills an existing text field from its table. A null node is skipped silently, while a node of
// another type is skipped with a warning.
void TextFieldReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    auto* field = dynamic_cast<kiln::ui::TextField*>(node);
    if (field == nullptr)
    {
        if (node != nullptr)
            logger.warning("TextFieldReader: node \"{}\" is no text field; its options are skipped",
                           node->getName());
        return;
    }
    const auto* option = OptionsDocument::view<schema::TextFieldOption>(options, "TextFieldOption");
    if (option == nullptr)
        return;
    field->setPlaceHolder(stringOf(option->placeHolderText()));
    field->setString(fieldText(option->labelText(), option->isLocalized()));
    field->setFontSize(option->fontSize());
    field->setFontName(stringOf(option->fontName()));
    // The length and the password character are passed on only with their switches on, so a stored
    // length of 10 has no effect while maxLengthEnable is false.
    field->setMaxLengthEnabled(option->maxLengthEnable());
    if (option->maxLengthEnable())
        field->setMaxLength(option->maxLengthText());
    field->setPasswordEnabled(option->passwordEnable());
    if (option->passwordEnable())
        field->setPasswordStyleText(stringOf(option->passwordStyleText()));
    // Comes after the font name so that an existing font file replaces it. If the file is missing,
    // the name set above stays in force.
    const Resource font(option->fontResource());
    if (fileExists(font.path))
        field->setFontName(font.path);

    const schema::CommonNodeOption* common = option->nodeOptions();
    applyCommonOptions(field, common);
    field->setUnifySizeEnabled(false);
    // Turns off sizing by content before the stored size is set below, so the field takes the
    // layout node's size and not that of its text.
    field->ignoreContentAdaptWithSize(false);
    if (!field->isIgnoreContentAdaptWithSize())
    {
        // Lets a long run without spaces, such as a URL, wrap inside the fixed width. The cast
        // skips renderers that are not labels.
        if (auto* label = dynamic_cast<kiln::Label*>(field->getVirtualRenderer()))
            label->setLineBreakWithoutSpace(true);
        if (common != nullptr && common->size() != nullptr)
            field->setContentSize(sizeOf(*common->size()));
    }
}

kiln::Node* TextFieldReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    // The table is checked before a widget is created, so a refused one costs no widget and the
    // caller gets null.
    if (OptionsDocument::refuses<schema::TextFieldOption>(options, "TextFieldOption"))
        return nullptr;
    kiln::ui::TextField* field = kiln::ui::TextField::create();
    if (field != nullptr)
        applyOptions(field, options);
    return field;
}

// ---- Extended text field
// -------------------------------------------------------------------------------------

TextFieldExReader* TextFieldExReader::getInstance()
{
    static auto* instance = new TextFieldExReader();
    return instance;
}

kiln::Ref* TextFieldExReader::createInstance()
{
    return getInstance();
}

// Follows the same steps as the text field's version, with three colours and two switches in place
// of the custom-size and length switches.
flatbuffers::Offset<flatbuffers::Table>
TextFieldExReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                        flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    auto nodeOptions = WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    XmlFieldValues values("Text Field Extend");
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        if (values.take(attribute))
            continue;
        const std::string_view name = attribute.name();
        if (name == "Enabled")
            values.enabled = xml::flag(attribute);
        else if (name == "Editable")
            values.editable = xml::flag(attribute);
    }
    // The colours are structs, which FlatBuffers copies into the open table when they are added.
    // These locals therefore only have to live until the add calls below.
    const schema::ColorValue transparent(0, 0, 0, 0);
    const schema::ColorValue textColor = xmlform::colorOf(objectData.child("TextColor"), transparent);
    const schema::ColorValue placeholderColor =
        xmlform::colorOf(objectData.child("PlaceholderColor"), transparent);
    // The cursor is always opaque.
    const schema::ColorValue cursorColor =
        xmlform::colorOf(objectData.child("CursorColor"), schema::ColorValue(255, 0, 0, 0), false);
    const XmlFieldValues::Offsets offsets = values.write(objectData, *builder);

    schema::TextFieldExOptionBuilder option(*builder);
    values.addShared(option, nodeOptions, offsets);
    option.add_textColor(&textColor);
    option.add_placeholderColor(&placeholderColor);
    option.add_cursorColor(&cursorColor);
    option.add_enabled(values.enabled);
    option.add_editable(values.editable);
    return flatbuffers::Offset<flatbuffers::Table>(option.Finish().o);
}

// Sets node to null first and to the field only at the end, so each early return leaves the caller
// with null and not with a half-built field.
void TextFieldExReader::buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options)
{
    node = nullptr;
    const auto* option = OptionsDocument::view<schema::TextFieldExOption>(options, "TextFieldExOption");
    if (option == nullptr)
        return;
    const std::string text = fieldText(option->labelText(), option->isLocalized());
    const Resource font(option->fontResource());
    // The font is fixed at creation: the file if it exists, otherwise the stored font name.
    kiln::ui::TextFieldEx* field = kiln::ui::TextFieldEx::create(
        stringOf(option->placeHolderText()), fileExists(font.path) ? font.path : stringOf(option->fontName()),
        static_cast<float>(option->fontSize()), 2.0f, kiln::Color4B::WHITE);
    if (field == nullptr)
        return;
    // The limit and the password mode are in place before the text is set, so the text meets a
    // field that is already configured.
    field->setMaxLength(option->maxLengthText());
    field->setPasswordEnabled(option->passwordEnable());
    field->setString(text);
    if (const auto* color = option->textColor())
        field->setTextColor(color4Of(*color));
    if (const auto* color = option->placeholderColor())
        field->setPlaceholderColor(color4Of(*color));
    // Only three channels are passed on, which loses nothing because the converter stores the
    // cursor colour as opaque.
    if (const auto* color = option->cursorColor())
        field->setCursorColor(color3Of(*color));
    const schema::CommonNodeOption* common = option->nodeOptions();
    // Uses the plain node's common options, since this reader does not derive from WidgetReader.
    // The size is set afterwards, so the layout's size is the one that stays.
    NodeReader::applyCommonOptions(field, common);
    if (common != nullptr && common->size() != nullptr)
        field->setContentSize(sizeOf(*common->size()));
    field->setEnabled(option->enabled());
    field->setEditable(option->editable());
    field->enableIME(nullptr);
    node = field;
}

// Calling this on an existing field changes nothing; a field with new options has to come from
// createNodeFromOptions.
void TextFieldExReader::applyOptions(kiln::Node* /*node*/, const flatbuffers::Table* /*options*/) {}

kiln::Node* TextFieldExReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = nullptr;
    buildFromOptions(node, options);
    return node;
}

} // namespace kilnstudio
