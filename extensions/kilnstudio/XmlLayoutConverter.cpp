// The editor's XML scene form into ".ksb" layout tables: the node-tree conversion that hands each object
// element to its class's reader, the resource rule with the document's sprite-sheet list, and whole scene
// files. Object nesting is capped at MAX_TREE_DEPTH; all tables go into one builder that the caller (or
// convertScene) owns. Main thread only.
#include "extensions/kilnstudio/XmlLayoutConverter.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ComAudioReader.h"
#include "extensions/kilnstudio/reader/GameMapReader.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ParticleReader.h"
#include "extensions/kilnstudio/reader/ProjectNodeReader.h"
#include "extensions/kilnstudio/reader/SpriteReader.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

// ---- The converter --------------------------------------------------------------------------------------

XmlLayoutConverter* XmlLayoutConverter::getInstance()
{
    // The constructor runs on the first call, so the reader names are in the factory before a
    // caller holds the pointer.
    static auto* instance = new XmlLayoutConverter();
    return instance;
}

XmlLayoutConverter::XmlLayoutConverter()
{
    registerReaders();
}

void XmlLayoutConverter::registerReaders()
{
    using Record = kiln::ObjectFactory::TypeRecord;
    // The record is a temporary that is dropped at once; what stays is the registration its
    // constructor makes in the factory.
    auto add = [](std::string_view name, kiln::ObjectFactory::Instance create)
    { Record(name.data(), name.size(), create); };
    // Each name has to equal what createNodeTree looks up: the class type up to "ObjectData",
    // aliased, plus "Reader". "ButtonObjectData" gives "Button" and so finds "ButtonReader",
    // provided the alias step leaves "Button" as it is. ProjectNode and SimpleAudio need no entry
    // for createNodeTree, which takes their readers by getInstance.
    add("NodeReader", NodeReader::createInstance);
    add("SingleNodeReader", SingleNodeReader::createInstance);
    add("SpriteReader", SpriteReader::createInstance);
    add("ParticleReader", ParticleReader::createInstance);
    add("GameMapReader", GameMapReader::createInstance);
    add("ButtonReader", ButtonReader::createInstance);
    add("CheckBoxReader", CheckBoxReader::createInstance);
    add("ImageViewReader", ImageViewReader::createInstance);
    add("TextBMFontReader", TextBMFontReader::createInstance);
    add("TextReader", TextReader::createInstance);
    add("TextFieldReader", TextFieldReader::createInstance);
    add("TextAtlasReader", TextAtlasReader::createInstance);
    add("LoadingBarReader", LoadingBarReader::createInstance);
    add("SliderReader", SliderReader::createInstance);
    add("LayoutReader", LayoutReader::createInstance);
    add("ScrollViewReader", ScrollViewReader::createInstance);
    add("PageViewReader", PageViewReader::createInstance);
    add("ListViewReader", ListViewReader::createInstance);
    add("TextFieldExReader", TextFieldExReader::createInstance);
}

std::string_view XmlLayoutConverter::getAliasedClassName(std::string_view className)
{
    // Sharing the loader's alias rule keeps both sides on the same reader for an older class name.
    return kiln::StudioLoader::aliasClassName(className);
}

flatbuffers::Offset<schema::NodeTree>
XmlLayoutConverter::createNodeTree(const pugi::xml_node& objectData, std::string_view classType,
                                   flatbuffers::FlatBufferBuilder& builder)
{
    // The previous builder is put back afterwards, so a call made in the middle of another
    // conversion lets that one go on in its own builder. The nesting depth is not reset here: such
    // a call counts on from the current level.
    flatbuffers::FlatBufferBuilder* const outer = _builder;
    _builder = &builder;
    const auto tree = createNodeTree(objectData, classType);
    _builder = outer;
    return tree;
}

flatbuffers::Offset<schema::NodeTree> XmlLayoutConverter::createNodeTree(const pugi::xml_node& objectData,
                                                                         std::string_view classType)
{
    // Tested before anything else, so a call without a builder records no action tag and runs no
    // reader.
    if (_builder == nullptr)
    {
        logger.warning("error: XML node tree without a builder");
        return {};
    }
    flatbuffers::FlatBufferBuilder& builder = *_builder;

    // Cuts at the first "ObjectData": "SpriteObjectData" becomes "Sprite", and a type without that
    // text passes unchanged. The result is a view into classType, so that text has to outlive the
    // whole call, the recursion included.
    const std::size_t suffix = classType.find("ObjectData");
    const std::string_view className =
        suffix == std::string_view::npos ? classType : classType.substr(0, suffix);
    // Read as the node converters read it, so that a timeline finds the tag the node is given.
    if (const pugi::xml_attribute tag = objectData.attribute("ActionTag"))
    {
        // Going through 32 unsigned bits wraps the value where xml::integer would clamp it:
        // 4294967295 becomes -1, not 2147483647, and 4294967296 becomes 0 and is not recorded.
        const int actionTag = static_cast<int>(static_cast<std::uint32_t>(xml::integer64(tag)));
        // The element's offset in the source text is stored beside the tag, and convertScene hands
        // both to XmlAnimationReader.
        if (actionTag != 0)
            _actionTags.push_back({actionTag, objectData.offset_debug()});
    }

    NodeReaderProtocol* reader = nullptr;
    if (className == "ProjectNode")
        reader = ProjectNodeReader::getInstance();
    else if (className == "SimpleAudio")
        reader = ComAudioReader::getInstance();
    else
    {
        const std::string readerName = std::string(getAliasedClassName(className)) + "Reader";
        // The cast gives null for an unknown name, and also for a registered object that is no
        // node reader.
        reader =
            dynamic_cast<NodeReaderProtocol*>(kiln::ObjectFactory::getInstance()->createObject(readerName));
    }
    // Stays a null offset when no reader was found. The node is still written with its class name
    // and children, only without options, so an unknown class does not cost the subtree below it.
    flatbuffers::Offset<schema::OptionsWrapper> options;
    if (reader != nullptr)
    {
        // The reader writes its tables into the same builder, so no table or vector may be open
        // here. That is why every part is finished before CreateNodeTree starts the node's own
        // table.
        const flatbuffers::Offset<flatbuffers::Table> data =
            reader->createOptionsFromXml(objectData, &builder);
        // Only the static type of the offset changes; the raw value in data.o is the reader's own.
        options = schema::CreateOptionsWrapper(builder, flatbuffers::Offset<schema::AnyOptions>(data.o));
    }

    std::vector<flatbuffers::Offset<schema::NodeTree>> children;
    if (const pugi::xml_node list = objectData.child("Children"))
    {
        // The root is converted at depth 0 and its children at depth 1, so a node at depth 48 is
        // kept while its children are dropped. Siblings and shallower branches are not affected.
        if (_depth >= MAX_TREE_DEPTH)
            logger.warning("error: XML node tree deeper than {} levels: the children of \"{}\" are left out",
                           MAX_TREE_DEPTH, xml::text(objectData.attribute("Name")));
        else
        {
            // Paired with the decrement after the loop. An early return added between them would
            // leave the count raised for the rest of the document and cut later branches too soon.
            ++_depth;
            // A tab control's items are read into its options by its reader: as entries of their own
            // they would be nodes of a class no reader builds.
            const bool tabControl = getAliasedClassName(className) == "TabControl";
            for (const pugi::xml_node& child : list.children())
            {
                // Text between the elements also shows up as child nodes and has no object to
                // convert.
                if (child.type() != pugi::node_element)
                    continue;
                const pugi::xml_attribute ctype = child.attribute("ctype");
                // Skipped only directly below a tab control; the same type under another parent is
                // converted like any other element.
                if (tabControl && ctype && std::string_view(ctype.value()) == "TabItemObjectData")
                    continue;
                // The recursion finishes the child's tables first, and only its offset is
                // collected, in document order.
                children.push_back(
                    createNodeTree(child, ctype ? std::string_view(ctype.value()) : "NodeObjectData"));
            }
            --_depth;
        }
    }

    const std::string_view customClassName = xml::text(objectData.attribute("CustomClassName"));
    // The size is passed because className may end in the middle of a longer text, as "Sprite"
    // does within "SpriteObjectData". The name is written without its alias: a "Panel" stays
    // "Panel" in the tree although the Layout reader wrote its options.
    const auto classNameText = builder.CreateString(className.data(), className.size());
    const auto childrenVector = builder.CreateVector(children);
    const auto customClassNameText = builder.CreateString(customClassName.data(), customClassName.size());
    return schema::CreateNodeTree(builder, classNameText, childrenVector, options, customClassNameText);
}

// ---- Resources ------------------------------------------------------------------------------------------

int XmlLayoutConverter::resourceTypeFromName(std::string_view type) const
{
    if (type == "Default" || type == "Normal")
        return 0;
    // The setting also decides about the texture list: with type 0, createResourceRef does not
    // record the sheet.
    if (type == "MarkedSubImage")
        return _markedSubImagesAsFiles ? 0 : 1;
    return 1;
}

void XmlLayoutConverter::recordTexture(std::string_view plistFile)
{
    if (plistFile.empty())
        return;
    // The linear search keeps the order of first use: a, b, a leaves a, b.
    if (std::find(_textures.begin(), _textures.end(), plistFile) == _textures.end())
        _textures.emplace_back(plistFile);
}

flatbuffers::Offset<schema::ResourceRef>
XmlLayoutConverter::createResourceRef(const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& builder,
                                      bool recordSheet)
{
    // Both views point into the document's attributes and stay empty when an attribute is missing,
    // so an element without attributes gives type 0 and two empty strings.
    std::string_view path, plistFile;
    int type = 0;
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "Path")
            path = attribute.value();
        else if (key == "Plist")
            plistFile = attribute.value();
        else if (key == "Type")
            type = resourceTypeFromName(attribute.value());
    }
    // Decided after the loop because "Type" may stand before or after "Plist" in the element.
    if (type == 1 && recordSheet)
        recordTexture(plistFile);
    const auto pathText = builder.CreateString(path.data(), path.size());
    const auto plistText = builder.CreateString(plistFile.data(), plistFile.size());
    return schema::CreateResourceRef(builder, pathText, plistText, type);
}

// ---- Whole scene files ----------------------------------------------------------------------------------

namespace
{
// The first element named "ObjectData" in document order, or an empty node.
pugi::xml_node findObjectData(const pugi::xml_node& root)
{
    // The search goes depth first with a parent before its children, so an "ObjectData" nested
    // inside another is never the one found.
    return root.find_node(
        [](const pugi::xml_node& node)
        { return node.type() == pugi::node_element && std::string_view(node.name()) == "ObjectData"; });
}

// Resets the converter's per-document state however the conversion ends.
class DocumentScope
{
public:
    DocumentScope(XmlLayoutConverter& converter, flatbuffers::FlatBufferBuilder& builder)
        : _converter(converter)
    {
        _converter.clearTextures();
        _converter.setBuilder(&builder);
    }
    ~DocumentScope()
    {
        _converter.setBuilder(nullptr);
        _converter.clearTextures();
    }
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

private:
    XmlLayoutConverter& _converter;
};
} // namespace

std::vector<std::uint8_t> XmlLayoutConverter::convertScene(std::string_view xmlText,
                                                           std::string_view fileName)
{
    // Every class the loader reads converts, also before the first load, and after the director's purge
    // has emptied the factory; names already registered keep theirs.
    registerReaders();
    // Comes second, so in an empty factory a name found in both lists gets the converter's entry.
    kiln::StudioLoader::registerReaders();

    pugi::xml_document document;
    // pugixml parses a private copy of the text, so xmlText needs no terminating zero. The views
    // taken below point into `document`, which has to live until the tables are written.
    const pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed)
    {
        logger.warning("error: {}:{}: XML scene: {}", fileName,
                       XmlAnimationReader::lineOf(xmlText, parsed.offset), parsed.description());
        return {};
    }
    const pugi::xml_node objectData = findObjectData(document);
    if (!objectData)
    {
        logger.warning("error: {}: XML scene without an \"ObjectData\" element", fileName);
        return {};
    }

    flatbuffers::FlatBufferBuilder builder;
    // Declared after `builder` and therefore destroyed before it: the converter's pointer is null
    // again before the builder it pointed to is gone, on the early return below as well.
    DocumentScope scope(*this, builder);
    // DocumentScope leaves these two alone. Direct createNodeTree calls since the last scene may
    // have added tags, which this scene's timelines would otherwise be matched against.
    _depth = 0;
    _actionTags.clear();
    const pugi::xml_attribute ctype = objectData.attribute("ctype");
    // Has to run before the animation is read, since this is what fills _actionTags.
    const auto nodeTree =
        createNodeTree(objectData, ctype ? std::string_view(ctype.value()) : "NodeObjectData");

    // Stays empty when the scene has no "Animation" element, which is no error; a reader that
    // returns nothing ends the conversion.
    std::optional<XmlAnimationReader::Tables> animation;
    if (const pugi::xml_node element = objectData.parent().child("Animation"))
    {
        animation = XmlAnimationReader(xmlText, fileName, _actionTags, *this).read(element, builder);
        if (!animation)
            return {};
    }

    const auto version = builder.CreateString(kiln::StudioLoader::LOADER_VERSION.data(),
                                              kiln::StudioLoader::LOADER_VERSION.size());
    // Written only now because the animation's texture frames may still add sheets through
    // textureResource.
    const auto textures = builder.CreateVectorOfStrings(_textures);
    // From here to Finish a table is open, and FlatBuffers allows no other string, vector or table
    // to be started meanwhile.
    schema::LayoutRootBuilder root(builder);
    root.add_version(version);
    root.add_textures(textures);
    root.add_nodeTree(nodeTree);
    if (animation && !animation->action.IsNull())
    {
        root.add_action(animation->action);
        root.add_animationList(animation->clips);
    }
    builder.Finish(root.Finish());
    // Copies the bytes out, since the buffer belongs to the local builder and ends with it.
    return std::vector<std::uint8_t>(builder.GetBufferPointer(),
                                     builder.GetBufferPointer() + builder.GetSize());
}

} // namespace kilnstudio
