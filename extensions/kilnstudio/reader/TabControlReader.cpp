#include "extensions/kilnstudio/reader/TabControlReader.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TabControl.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace schema = kilnstudio::schema;
using kilnstudio::OptionsDocument;

// ---- Tab control
// ---------------------------------------------------------------------------------------------

TabControlReader* TabControlReader::getInstance()
{
    static auto* instance = new TabControlReader();
    return instance;
}

kiln::Ref* TabControlReader::createInstance()
{
    return getInstance();
}

void TabControlReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    using kiln::ui::TabControl;
    auto* tabControl = dynamic_cast<TabControl*>(node);
    if (tabControl == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TabControlOption>(options, "TabControlOption");
    if (option == nullptr)
        return;
    tabControl->ignoreHeadersTextureSize(option->ignoreHeaderTextureSize());
    const int place = option->headerPlace();
    tabControl->setHeaderDockPlace(place >= 0 && place <= 3 ? static_cast<TabControl::Dock>(place)
                                                            : TabControl::Dock::TOP);
    tabControl->setHeaderWidth(static_cast<float>(option->headerWidth()));
    tabControl->setHeaderHeight(static_cast<float>(option->headerHeight()));
    tabControl->setHeaderSelectedZoom(option->selectedTabZoom());
    if (const auto* items = option->tabItems())
    {
        int index = 0;
        for (const schema::TabItemOption* item : *items)
        {
            auto* header =
                dynamic_cast<kiln::ui::TabHeader*>(TabHeaderReader::getInstance()->createNodeFromOptions(
                    reinterpret_cast<const flatbuffers::Table*>(item->header())));
            auto* container = dynamic_cast<kiln::ui::Layout*>(
                kiln::StudioLoader::getInstance()->buildNode(item->container()));
            if (header == nullptr || container == nullptr)
                continue;
            tabControl->insertTab(index++, header, container);
        }
    }
    tabControl->setSelectTab(option->selectedTabIndex());
}

kiln::Node* TabControlReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TabControlOption>(options, "TabControlOption"))
        return nullptr;
    kiln::ui::TabControl* tabControl = kiln::ui::TabControl::create();
    if (tabControl == nullptr)
        return nullptr;
    applyOptions(tabControl, options);
    if (const auto* option = OptionsDocument::view<schema::TabControlOption>(options, "TabControlOption"))
        kilnstudio::WidgetReader::applyCommonOptions(tabControl, option->nodeOptions());
    return tabControl;
}

// ---- Tab header
// ----------------------------------------------------------------------------------------------

TabHeaderReader* TabHeaderReader::getInstance()
{
    static auto* instance = new TabHeaderReader();
    return instance;
}

void TabHeaderReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    using TextureResType = kiln::ui::Widget::TextureResType;
    auto* header = dynamic_cast<kiln::ui::TabHeader*>(node);
    if (header == nullptr)
        return;
    const auto* option = OptionsDocument::view<schema::TabHeaderOption>(options, "TabHeaderOption");
    if (option == nullptr)
        return;
    header->setTitleFontSize(static_cast<float>(option->fontSize()));
    header->setTitleText(kilnstudio::stringOf(option->titleText()));
    if (const auto* color = option->textColor())
        header->setTitleColor(kilnstudio::color4Of(*color));
    const kilnstudio::Resource font(option->fontResource());
    if (kilnstudio::fileExists(font.path))
        header->setTitleFontName(font.path);
    kilnstudio::loadTexture(option->normalBackFileData(),
                            [header](const std::string& path, TextureResType type)
                            { header->loadTextureBackGround(path, type); });
    kilnstudio::loadTexture(option->pressedBackFileData(),
                            [header](const std::string& path, TextureResType type)
                            { header->loadTextureBackGroundSelected(path, type); });
    kilnstudio::loadTexture(option->nodeNormalFileData(),
                            [header](const std::string& path, TextureResType type)
                            { header->loadTextureFrontCross(path, type); });
    kilnstudio::loadTexture(option->disableBackFileData(),
                            [header](const std::string& path, TextureResType type)
                            { header->loadTextureBackGroundDisabled(path, type); });
    kilnstudio::loadTexture(option->nodeDisableFileData(),
                            [header](const std::string& path, TextureResType type)
                            { header->loadTextureFrontCrossDisabled(path, type); });
}

kiln::Node* TabHeaderReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::TabHeaderOption>(options, "TabHeaderOption"))
        return nullptr;
    kiln::ui::TabHeader* header = kiln::ui::TabHeader::create();
    if (header == nullptr)
        return nullptr;
    applyOptions(header, options);
    if (const auto* option = OptionsDocument::view<schema::TabHeaderOption>(options, "TabHeaderOption"))
        kilnstudio::WidgetReader::applyCommonOptions(header, option->nodeOptions());
    return header;
}

// ---- XML form -------------------------------------------------------------------------------------------

namespace
{
namespace xml = kilnstudio::xml;
using kilnstudio::XmlLayoutConverter;

int headerPlaceOf(std::string_view place)
{
    if (place == "LEFT")
        return 1;
    if (place == "BOTTOM")
        return 2;
    if (place == "RIGHT")
        return 3;
    return 0;
}

// One tab: its header, and its content panel with the item's own children appended to the panel's
// element (the panel's first "Children" element is the one read).
flatbuffers::Offset<schema::TabItemOption> createTabItemFromXml(const pugi::xml_node& item,
                                                                flatbuffers::FlatBufferBuilder& builder)
{
    pugi::xml_node header, container, children;
    for (const pugi::xml_node& child : item.children())
    {
        const std::string_view element = child.name();
        if (element == "Header")
            header = child;
        else if (element == "Container")
            container = child;
        else if (element == "Children")
            children = child;
    }
    flatbuffers::Offset<flatbuffers::Table> headerOptions;
    if (header)
        headerOptions = TabHeaderReader::getInstance()->createOptionsFromXml(header, &builder);

    // The scene document stays as it is: the panel is assembled in a copy.
    pugi::xml_document scratch;
    pugi::xml_node panel = container ? scratch.append_copy(container) : scratch.append_child("Container");
    if (children)
        panel.append_copy(children);
    const auto panelTree =
        XmlLayoutConverter::getInstance()->createNodeTree(panel, "PanelObjectData", builder);
    return schema::CreateTabItemOption(builder, flatbuffers::Offset<schema::TabHeaderOption>(headerOptions.o),
                                       panelTree);
}
} // namespace

flatbuffers::Offset<flatbuffers::Table>
TabControlReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    const auto nodeOptions = kilnstudio::WidgetReader::createCommonOptionsFromXml(objectData, *builder);
    const int headerPlace = headerPlaceOf(xml::text(objectData.attribute("HeaderPlace")));
    const int headerWidth = xml::integer(objectData.attribute("HeaderWidth"), 50);
    const int headerHeight = xml::integer(objectData.attribute("HeaderHeight"), 20);
    const float selectedTabZoom = xml::number(objectData.attribute("SelectedTabZoom"));
    const int selectedTabIndex = xml::integer(objectData.attribute("SelectedTabIndex"));
    const bool ignoreHeaderTextureSize = xml::flag(objectData.attribute("IgnoreHeaderTextureSize"), true);

    // Tab items until the first element of another class; elements without a class are skipped.
    std::vector<flatbuffers::Offset<schema::TabItemOption>> items;
    for (const pugi::xml_node& child : objectData.child("Children").children())
    {
        if (child.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute ctype = child.attribute("ctype");
        if (!ctype)
            continue;
        if (std::string_view(ctype.value()) != "TabItemObjectData")
            break;
        items.push_back(createTabItemFromXml(child, *builder));
    }
    const auto tabItems = builder->CreateVector(items);
    return xml::asTable(schema::CreateTabControlOption(*builder, nodeOptions, headerPlace, headerWidth,
                                                       headerHeight, selectedTabZoom, selectedTabIndex,
                                                       ignoreHeaderTextureSize, tabItems));
}

flatbuffers::Offset<flatbuffers::Table>
TabHeaderReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                      flatbuffers::FlatBufferBuilder* builder)
{
    if (builder == nullptr)
        return {};
    flatbuffers::FlatBufferBuilder& fbb = *builder;
    const auto nodeOptions = kilnstudio::WidgetReader::createCommonOptionsFromXml(objectData, fbb);
    const int fontSize = xml::integer(objectData.attribute("FontSize"), 12);
    const std::string_view titleText = xml::text(objectData.attribute("TitleText"));

    schema::ColorValue textColor(255, 255, 255, 255);
    pugi::xml_node fontResource, normalBack, pressedBack, disableBack, nodeNormal, nodeDisable;
    for (const pugi::xml_node& child : objectData.children())
    {
        const std::string_view element = child.name();
        if (element == "TextColor")
            textColor = schema::ColorValue(255, xml::byte(child.attribute("R"), 255),
                                           xml::byte(child.attribute("G"), 255),
                                           xml::byte(child.attribute("B"), 255));
        else if (element == "FontResource")
            fontResource = child;
        else if (element == "NormalBackFileData")
            normalBack = child;
        else if (element == "PressedBackFileData")
            pressedBack = child;
        else if (element == "DisableBackFileData")
            disableBack = child;
        else if (element == "NodeNormalFileData")
            nodeNormal = child;
        else if (element == "NodeDisableFileData")
            nodeDisable = child;
    }
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    // The font's sheet is never recorded; the images' are.
    const auto fontData = converter->createResourceRef(fontResource, fbb, /*recordSheet*/ false);
    const auto normalBackData = converter->createResourceRef(normalBack, fbb);
    const auto pressedBackData = converter->createResourceRef(pressedBack, fbb);
    const auto disableBackData = converter->createResourceRef(disableBack, fbb);
    const auto nodeNormalData = converter->createResourceRef(nodeNormal, fbb);
    const auto nodeDisableData = converter->createResourceRef(nodeDisable, fbb);
    const auto titleTextValue = xml::createString(fbb, titleText);
    return xml::asTable(schema::CreateTabHeaderOption(fbb, nodeOptions, fontData, fontSize, titleTextValue,
                                                      &textColor, normalBackData, pressedBackData,
                                                      disableBackData, nodeNormalData, nodeDisableData));
}
