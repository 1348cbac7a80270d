/*
 * Builds complete layout documents in memory, so a test can state a node tree in code and hand the
 * loader the resulting bytes. Work runs bottom up in one FlatBufferBuilder: strings and option
 * tables first, then the tree entries that refer to them, children before parents, and the root
 * last in finish. An offset has a meaning only in the builder that made it, so the parts of one
 * document must come from one LayoutBuilder. The two free functions carry the finished bytes on,
 * into an engine data block or a file.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/base/Data.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"
#include "extensions/kilnstudio/schema/Readers_generated.h"

namespace kilnstudio::testing
{

// Assembles ".ksb" documents through the generated builders, the way the editor's export writes them:
// every common record present, scalars at their defaults left out.
class LayoutBuilder
{
public:
    // Rules for a node's layout component. They are written when Common::layout holds a value;
    // otherwise the table is left out, which is not the same as a table of defaults.
    struct Layout
    {
        bool positionPercentX = false;
        bool positionPercentY = false;
        float prePositionX = 0.f;
        float prePositionY = 0.f;
        bool percentWidth = false;
        bool percentHeight = false;
        float preSizeX = 0.f;
        float preSizeY = 0.f;
        bool stretchWidth = false;
        bool stretchHeight = false;
        // Edge names go out as plain text, unchecked here, so a test can also write one that the
        // loader does not know.
        std::string horizontalEdge;
        std::string verticalEdge;
        float left = 0.f;
        float right = 0.f;
        float top = 0.f;
        float bottom = 0.f;
    };

    // The common node options; the defaults are the editor's for a new node.
    struct Common
    {
        std::string name;
        // Separate from tag: a timeline names the node it moves by this number.
        int actionTag = 0;
        float skewX = 0.f;
        float skewY = 0.f;
        int zOrder = 0;
        bool visible = true;
        std::uint8_t alpha = 255;
        int tag = 0;
        float x = 0.f;
        float y = 0.f;
        float scaleX = 1.f;
        float scaleY = 1.f;
        float anchorX = 0.f;
        float anchorY = 0.f;
        // The first byte is alpha, then red, green and blue: ColorValue(200, 10, 20, 30) loads as
        // the colour (10, 20, 30). The node's opacity comes from the alpha field above.
        schema::ColorValue color{255, 255, 255, 255};
        float width = 0.f;
        float height = 0.f;
        bool flipX = false;
        bool flipY = false;
        bool ignoreSize = false;
        bool touchEnabled = false;
        std::string frameEvent;
        std::string userData;
        std::string callBackType;
        std::string callBackName;
        std::optional<Layout> layout;
        bool cascadeColor = true;
        bool cascadeOpacity = true;
        // Leaves the six records out, as a hand-made table might.
        bool withoutRecords = false;
    };

    // Public because tests also create option tables in it that have no helper here.
    flatbuffers::FlatBufferBuilder fbb;

    flatbuffers::Offset<schema::CommonNodeOption> common(const Common& c)
    {
        // A default offset is null, and the create call below leaves a null field out of the
        // table.
        flatbuffers::Offset<schema::LayoutComponentOption> layout;
        if (c.layout)
        {
            const Layout& l = *c.layout;
            // Strings must be complete before the table that refers to them is begun, since
            // flatbuffers cannot build one object inside another. The strings further down follow
            // the same rule.
            auto horizontal = fbb.CreateString(l.horizontalEdge);
            auto vertical = fbb.CreateString(l.verticalEdge);
            layout = schema::CreateLayoutComponentOption(
                fbb, l.positionPercentX, l.positionPercentY, l.prePositionX, l.prePositionY, l.percentWidth,
                l.percentHeight, l.preSizeX, l.preSizeY, l.stretchWidth, l.stretchHeight, horizontal,
                vertical, l.left, l.right, l.top, l.bottom);
        }
        auto name = fbb.CreateString(c.name);
        auto frameEvent = fbb.CreateString(c.frameEvent);
        auto userData = fbb.CreateString(c.userData);
        auto callBackType = fbb.CreateString(c.callBackType);
        auto callBackName = fbb.CreateString(c.callBackName);
        // Fixed-size structs are stored inline in the table. They are copied during the create
        // call, so locals are enough.
        const schema::Vec2Value skew(c.skewX, c.skewY), position(c.x, c.y), scale(c.scaleX, c.scaleY),
            anchor(c.anchorX, c.anchorY);
        const schema::SizeValue size(c.width, c.height);
        // A null struct pointer leaves the field out, which differs from writing zeros: a node
        // without a scale record is expected to load at scale 1.
        const bool records = !c.withoutRecords;
        return schema::CreateCommonNodeOption(
            fbb, name, c.actionTag, records ? &skew : nullptr, c.zOrder, c.visible, c.alpha, c.tag,
            records ? &position : nullptr, records ? &scale : nullptr, records ? &anchor : nullptr,
            records ? &c.color : nullptr, records ? &size : nullptr, c.flipX, c.flipY, c.ignoreSize,
            c.touchEnabled, frameEvent, userData, callBackType, callBackName, layout, c.cascadeColor,
            c.cascadeOpacity);
    }

    // Both strings are written even when empty, so the plist field is present in each reference.
    flatbuffers::Offset<schema::ResourceRef> resource(const std::string& path, int type = 0,
                                                      const std::string& plist = "")
    {
        auto p = fbb.CreateString(path);
        auto sheet = fbb.CreateString(plist);
        return schema::CreateResourceRef(fbb, p, sheet, type);
    }

    // An entry of the tree; `options` is any options table (or a CommonNodeOption for "Node").
    template <typename Options>
    flatbuffers::Offset<schema::NodeTree>
    node(const std::string& className, flatbuffers::Offset<Options> options,
         const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {},
         const std::string& customClassName = "")
    {
        auto cls = fbb.CreateString(className);
        auto kids = fbb.CreateVector(children);
        // The wrapper's field has one declared type for all options, so the offset is recast and
        // the real type is not recorded. A reader has to choose it from the class name, which lets
        // a test pair a class with the wrong table.
        auto wrapper = schema::CreateOptionsWrapper(fbb, flatbuffers::Offset<schema::AnyOptions>(options.o));
        auto custom = fbb.CreateString(customClassName);
        return schema::CreateNodeTree(fbb, cls, kids, wrapper, custom);
    }

    // A plain "Node" entry with these common options.
    flatbuffers::Offset<schema::NodeTree>
    plain(const Common& c, const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {})
    {
        return node("Node", common(c), children);
    }

    // A "Text" entry showing `label` in the system font "Thonburi".
    flatbuffers::Offset<schema::NodeTree> text(const Common& c, const std::string& label, int fontSize)
    {
        // The option builder opens its table when constructed, so the common options and both
        // strings have to be made before it.
        auto nodeOptions = common(c);
        auto labelText = fbb.CreateString(label);
        auto fontName = fbb.CreateString("Thonburi");
        schema::TextOptionBuilder option(fbb);
        option.add_nodeOptions(nodeOptions);
        option.add_labelText(labelText);
        option.add_fontName(fontName);
        option.add_fontSize(fontSize);
        return node("Text", option.Finish());
    }

    // The document's timeline action, when set before finish.
    flatbuffers::Offset<schema::TimelineActionOption> action;

    // The finished document's bytes.
    std::vector<std::uint8_t> finish(flatbuffers::Offset<schema::NodeTree> root,
                                     const std::vector<std::string>& textures = {},
                                     const std::string& version = "10.0.3000.0")
    {
        std::vector<flatbuffers::Offset<flatbuffers::String>> sheets;
        for (const std::string& texture : textures)
            sheets.push_back(fbb.CreateString(texture));
        auto sheetVector = fbb.CreateVector(sheets);
        // An empty version gives a null offset, and the document then carries no version field.
        auto versionString =
            version.empty() ? flatbuffers::Offset<flatbuffers::String>() : fbb.CreateString(version);
        // From here the root table is open, so everything it refers to, the action included, has
        // to exist already.
        schema::LayoutRootBuilder rootBuilder(fbb);
        rootBuilder.add_version(versionString);
        rootBuilder.add_textures(sheetVector);
        rootBuilder.add_nodeTree(root);
        if (!action.IsNull())
            rootBuilder.add_action(action);
        schema::FinishLayoutRootBuffer(fbb, rootBuilder.Finish());
        // The bytes are copied out, so the result outlives the builder and its buffer.
        return std::vector<std::uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
    }
};

// A copy of the bytes in an engine data block (the loader reads from one).
inline kiln::Data toData(const std::vector<std::uint8_t>& bytes)
{
    kiln::Data data;
    data.resize(static_cast<long long>(bytes.size()));
    std::memcpy(data.getBytes(), bytes.data(), bytes.size());
    return data;
}

// Writes the bytes to a file and returns its path.
inline std::string writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps the bytes free of newline translation. An existing file is truncated, so a
    // test can rewrite a document in place, and the stream closes before the caller gets the path.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace kilnstudio::testing
