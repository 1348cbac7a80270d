#include "extensions/kilnstudio/reader/TabControlReader.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TabControl.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace schema = kilnstudio::schema;
using kilnstudio::OptionsDocument;

// ---- Tab control ---------------------------------------------------------------------------------------------

TabControlReader* TabControlReader::getInstance()
{
    static auto* instance = new TabControlReader();
    return instance;
}

kiln::Ref* TabControlReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table> TabControlReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                               flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return kilnstudio::refuseXmlConversion("TabControlReader");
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
            auto* header = dynamic_cast<kiln::ui::TabHeader*>(TabHeaderReader::getInstance()->createNodeFromOptions(
                reinterpret_cast<const flatbuffers::Table*>(item->header())));
            auto* container =
                dynamic_cast<kiln::ui::Layout*>(kiln::StudioLoader::getInstance()->buildNode(item->container()));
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

// ---- Tab header ----------------------------------------------------------------------------------------------

TabHeaderReader* TabHeaderReader::getInstance()
{
    static auto* instance = new TabHeaderReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> TabHeaderReader::createOptionsFromXml(const pugi::xml_node& /*objectData*/,
                                                                              flatbuffers::FlatBufferBuilder* /*builder*/)
{
    return kilnstudio::refuseXmlConversion("TabHeaderReader");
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
    kilnstudio::loadTexture(option->normalBackFileData(), [header](const std::string& path, TextureResType type) {
        header->loadTextureBackGround(path, type);
    });
    kilnstudio::loadTexture(option->pressedBackFileData(), [header](const std::string& path, TextureResType type) {
        header->loadTextureBackGroundSelected(path, type);
    });
    kilnstudio::loadTexture(option->nodeNormalFileData(), [header](const std::string& path, TextureResType type) {
        header->loadTextureFrontCross(path, type);
    });
    kilnstudio::loadTexture(option->disableBackFileData(), [header](const std::string& path, TextureResType type) {
        header->loadTextureBackGroundDisabled(path, type);
    });
    kilnstudio::loadTexture(option->nodeDisableFileData(), [header](const std::string& path, TextureResType type) {
        header->loadTextureFrontCrossDisabled(path, type);
    });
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
