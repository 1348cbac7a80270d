/*
 * Picks the reader object that serves a name from a layout file, and adds the framework's own
 * steps to two kinds of reader. CreateReader looks the name up in a fixed table and calls the
 * creation function it finds. Both overrides first let the base Reader create the node and apply
 * the options, then work on the result, and they pass on null when no node was made.
 */
#include "framework/KilnStudio/Reader.h"

#include <map>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/TextField.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/ParticleReader.h"
#include "extensions/kilnstudio/reader/SpriteReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "framework/KilnStudio/LayoutComponent.h"

namespace
{
constexpr kiln::Logger logger{"LOADER"};
} // namespace

namespace QethGames::KilnStudio
{

// ---- Readers
// ------------------------------------------------------------------------------------------------

kiln::Node* RootNodeReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = Reader::createNodeFromOptions(options);
    if (node == nullptr)
        return nullptr;
    // The handlers come last, so they run on a node that has its options and has been through the
    // layout step.
    AttachLayoutComponent(node);
    ApplyHandlersInCurrentContext(node);
    return node;
}

kiln::Node* TextFieldReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    kiln::Node* node = Reader::createNodeFromOptions(options);
    if (node == nullptr)
        return nullptr;
    auto* field = dynamic_cast<kiln::ui::TextField*>(node);
    KILN_CHECK_RETURN(field != nullptr, node, logger,
                      "\"{}\" node \"{}\" is not a text field: its colour stays", GetName(), node->getName());
    // Read before the node is whitened: in the other order the text would turn white too. A file
    // colour of (200, 40, 0) ends as text colour (200, 40, 0, 255) on a white node.
    const kiln::Color3B color = node->getColor();
    node->setColor(kiln::Color3B(255, 255, 255));
    field->setTextColor(kiln::Color4B(color.r, color.g, color.b, 255));
    return node;
}

// ---- Reader selection
// ---------------------------------------------------------------------------------------

kiln::Ref* CreateReader(std::string_view name)
{
    // Built once, on the first call. std::less<> lets find() compare a string_view directly,
    // without building a std::string for each lookup.
    static const std::map<std::string, ReaderCreator, std::less<>> table = {
        {"SingleNode", ReaderFactory<Reader<kilnstudio::SingleNodeReader>>()},
        {"Sprite", ReaderFactory<Reader<kilnstudio::SpriteReader>>()},
        {"Particle", ReaderFactory<Reader<kilnstudio::ParticleReader>>()},
        {"Button", ReaderFactory<Reader<kilnstudio::ButtonReader>>()},
        {"CheckBox", ReaderFactory<Reader<kilnstudio::CheckBoxReader>>()},
        {"ImageView", ReaderFactory<Reader<kilnstudio::ImageViewReader>>()},
        {"TextBMFont", ReaderFactory<Reader<kilnstudio::TextBMFontReader>>()},
        {"Text", ReaderFactory<Reader<kilnstudio::TextReader>>()},
        {"TextField", ReaderFactory<TextFieldReader>()},
        {"TextAtlas", ReaderFactory<Reader<kilnstudio::TextAtlasReader>>()},
        {"LoadingBar", ReaderFactory<Reader<kilnstudio::LoadingBarReader>>()},
        {"Slider", ReaderFactory<Reader<kilnstudio::SliderReader>>()},
        {"Layout", ReaderFactory<Reader<kilnstudio::LayoutReader>>()},
        {"ScrollView", ReaderFactory<Reader<kilnstudio::ScrollViewReader>>()},
        {"PageView", ReaderFactory<Reader<kilnstudio::PageViewReader>>()},
        {"ListView", ReaderFactory<Reader<kilnstudio::ListViewReader>>()},
    };
    if (auto found = table.find(name); found != table.end())
        return found->second(name);
    // An unknown name is no error here: it becomes the name under which the root reader asks for a
    // node factory, and a missing factory shows only when a node is created.
    return ReaderFactory<RootNodeReader>()(name);
}

} // namespace QethGames::KilnStudio
