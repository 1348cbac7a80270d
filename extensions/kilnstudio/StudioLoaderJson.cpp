// The JSON form of layouts: the document's sheets, the tree of node objects with their components, the
// creators by class name and the common JSON node properties.
//
// Every value is read with a type test first: text that is no JSON (or nests too deep), a member of the
// wrong kind or a missing member gives a default, a null node or a logged null document, never an
// assertion of the JSON library. Ownership is that of the ".ksb" path: nodes come autoreleased and belong to
// their parent once attached. Main thread only.

#include <algorithm>
#include <string>

#include "engine/2d/Component.h"
#include "engine/2d/FastTMXTiledMap.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "extensions/kilnstudio/GUIReader.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/components/ActionTimelineData.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/reader/WidgetReaderProtocol.h"
#include "extensions/kilnstudio/timeline/JsonText.h"
#include "extensions/kilnstudio/timeline/TimelineCache.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kiln
{

namespace
{
// Shorthand for the shared member reader. The code below calls it with a key and a default, so a
// missing member needs no separate branch.
const kilnstudio::JsonReadHelper& json()
{
    return *kilnstudio::JsonReadHelper::getInstance();
}

// The member's text, or empty when it is missing or no string.
std::string stringMember(const rapidjson::Value& object, const char* key)
{
    // The null test comes first because building a std::string from a null pointer is undefined
    // behaviour. Callers can then use empty() as the one test for "no usable text".
    const char* text = json().getString(object, key, "");
    return text != nullptr ? std::string(text) : std::string();
}

// Reads a colour or opacity channel; a missing member counts as 255. The clamp must come before
// the cast: 300 becomes 255 and -5 becomes 0, while a bare cast would wrap 300 to 44.
std::uint8_t byteMember(const rapidjson::Value& object, const char* key)
{
    return static_cast<std::uint8_t>(std::clamp(json().getInt(object, key, 255), 0, 255));
}

// The member if it is an array, else null.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key)
{
    // The returned pointer refers into the parsed document, so it must not be kept after that
    // document is gone. Null covers both a missing member and one of another kind, which lets
    // callers skip their loop.
    const rapidjson::Value& member = json().getObject(object, key);
    return member.IsArray() ? &member : nullptr;
}

// This list has two uses: registerJsonCreators maps each name to createWidgetFromJson, and
// isWidgetClassName uses it to tell standard widgets from custom classes. A name added here
// therefore also needs a class and a "Reader" that the object factory knows under its alias.
constexpr std::string_view WidgetClassNames[] = {
    "Panel",       "Button",     "CheckBox", "ImageView",  "TextAtlas", "LabelAtlas",
    "LabelBMFont", "TextBMFont", "Text",     "LoadingBar", "TextField", "Slider",
    "Layout",      "ScrollView", "ListView", "PageView",   "Widget",    "Label",
};
} // namespace

// ---- Creator tables
// -----------------------------------------------------------------------------------------

void StudioLoader::registerJsonCreators()
{
    _nodeCreators.max_load_factor(0.5f);
    _componentCreators.max_load_factor(0.5f);
    // The keys are compared with a node object's "classname", case included. emplace keeps an
    // existing entry, so a name repeated further down would not replace the creator registered
    // first.
    _nodeCreators.emplace("Node", &StudioLoader::createPlainNodeFromJson);
    _nodeCreators.emplace("SubGraph", &StudioLoader::createNestedNodeFromJson);
    _nodeCreators.emplace("Sprite", &StudioLoader::createSpriteFromJson);
    _nodeCreators.emplace("Particle", &StudioLoader::createParticleFromJson);
    _nodeCreators.emplace("TMXTiledMap", &StudioLoader::createTileMapFromJson);
    // All widget names share one creator, because the concrete class is taken later from
    // "classname" inside the options. The outer name only leads there, which is how a custom class
    // can sit under a standard outer name such as "Widget".
    for (std::string_view widget : WidgetClassNames)
        _nodeCreators.emplace(std::string(widget), &StudioLoader::createWidgetFromJson);
    // Component types have their own table, looked up by "componentType", so they cannot clash
    // with node class names.
    _componentCreators.emplace("ComAudio", &StudioLoader::createAudioComponentFromJson);
}

bool StudioLoader::isWidgetClassName(std::string_view className)
{
    return std::find(std::begin(WidgetClassNames), std::end(WidgetClassNames), className) !=
           std::end(WidgetClassNames);
}

// Tries the types one after another and returns at the first cast that succeeds. A cast to a base
// class succeeds too, so a type has to be tested before the types it derives from; put a new
// widget type above its bases. The returned views point at string literals and stay valid.
std::string_view StudioLoader::readerNameOfWidget(const Ref* object)
{
    // A null object and an object that is no widget both end up as null here and give the empty
    // name.
    const auto* widget = dynamic_cast<const ui::Widget*>(object);
    if (widget == nullptr)
        return {};
    if (dynamic_cast<const ui::Button*>(widget) != nullptr)
        return "ButtonReader";
    if (dynamic_cast<const ui::CheckBox*>(widget) != nullptr)
        return "CheckBoxReader";
    if (dynamic_cast<const ui::ImageView*>(widget) != nullptr)
        return "ImageViewReader";
    if (dynamic_cast<const ui::TextAtlas*>(widget) != nullptr)
        return "TextAtlasReader";
    if (dynamic_cast<const ui::TextBMFont*>(widget) != nullptr)
        return "TextBMFontReader";
    if (dynamic_cast<const ui::Text*>(widget) != nullptr)
        return "TextReader";
    if (dynamic_cast<const ui::LoadingBar*>(widget) != nullptr)
        return "LoadingBarReader";
    if (dynamic_cast<const ui::Slider*>(widget) != nullptr)
        return "SliderReader";
    if (dynamic_cast<const ui::TextField*>(widget) != nullptr)
        return "TextFieldReader";
    // The container types run from special to general. If ScrollView or Layout were tested first,
    // a container derived from it would get the more general reader and lose its own properties.
    if (dynamic_cast<const ui::PageView*>(widget) != nullptr)
        return "PageViewReader";
    if (dynamic_cast<const ui::ListView*>(widget) != nullptr)
        return "ListViewReader";
    if (dynamic_cast<const ui::ScrollView*>(widget) != nullptr)
        return "ScrollViewReader";
    if (dynamic_cast<const ui::Layout*>(widget) != nullptr)
        return "LayoutReader";
    // Reached by plain widgets and by custom classes that derive from none of the types above.
    return "WidgetReader";
}

// ---- Documents --------------------------------------------------------------------------------------------

Node* StudioLoader::createNodeFromJsonFile(std::string_view fileName)
{
    if (_keepJsonFolder)
    {
        // The slash is kept so that file names can simply be appended: "ui/menu/Main.json" gives
        // "ui/menu/", and "Main.json" gives an empty folder.
        const std::size_t slash = fileName.rfind('/');
        _jsonFolder =
            slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
        kilnstudio::GUIReader::getInstance()->setFilePath(_jsonFolder);
    }
    else
    {
        kilnstudio::GUIReader::getInstance()->setFilePath(std::string());
    }
    return readJsonLayoutFile(fileName);
}

// Reads the text once and uses it twice: for the tree and for the timeline cache. The cache is
// filled even when no tree came out, and its key is fileName exactly as passed, so a later
// timeline request has to use the same spelling to find it.
Node* StudioLoader::readJsonLayoutFile(std::string_view fileName)
{
    const std::string text = FileUtils::getInstance()->getStringFromFile(fileName);
    // An unreadable file and an empty one look the same here, and neither reaches the parser or
    // the timeline cache.
    if (text.empty())
    {
        logger.warning("JSON layout {} cannot be read", fileName);
        return nullptr;
    }
    Node* root = buildFromJsonText(text);
    if (root == nullptr)
        logger.warning("JSON layout {} gives no tree", fileName);
    (void)kilnstudio::timeline::TimelineCache::getInstance()->loadActionFromJsonContent(std::string(fileName),
                                                                                        text);
    return root;
}

Node* StudioLoader::buildFromJsonText(std::string_view text)
{
    // Drops a UTF-8 byte order mark, which the JSON parser would otherwise meet as stray bytes
    // before the opening brace. Each byte is removed only if it is in front at its turn, so text
    // starting with "{" passes unchanged.
    for (const char mark : {'\xEF', '\xBB', '\xBF'})
    {
        if (!text.empty() && text.front() == mark)
            text.remove_prefix(1);
    }
    kilnstudio::timeline::JsonDocument document;
    // This test runs before any loader state changes: refused text leaves the engine version as it
    // was and adds no sheets.
    if (!kilnstudio::timeline::parseJsonText(document, text) || !document.IsObject())
    {
        logger.warning("JSON layout refused: it is no JSON object (or nests deeper than {} levels)",
                       kilnstudio::timeline::MAX_JSON_NESTING);
        return nullptr;
    }
    if (!ObjectFactory::getInstance()->isRegistered("WidgetReader"))
        registerReaders();
    // attachJsonChild reads this while the tree is built, so it must be set before buildJsonNode
    // runs. A missing member gives an empty string, which counts as an older document there.
    _jsonEngineVersion = stringMember(document, "kilnVersion");

    // The two arrays are parallel: entry n of "textures" belongs to entry n of "texturesPng". They
    // are loaded before the tree because createSpriteFromJson looks up frames by name in the cache
    // they fill.
    const rapidjson::Value* sheets = arrayMember(document, "textures");
    const rapidjson::Value* images = arrayMember(document, "texturesPng");
    for (rapidjson::SizeType index = 0; sheets != nullptr && index < sheets->Size(); ++index)
    {
        const rapidjson::Value& sheet = (*sheets)[index];
        // The image list may be shorter than the sheet list. With two sheets and one image, sheet
        // 0 is loaded, and sheet 1 gets a null image and is logged and skipped.
        const rapidjson::Value* image =
            images != nullptr && index < images->Size() ? &(*images)[index] : nullptr;
        if (!sheet.IsString() || image == nullptr || !image->IsString())
        {
            logger.warning("JSON layout sheet {} skipped: it needs a sheet name and a texture name", index);
            continue;
        }
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_jsonFolder + sheet.GetString(),
                                                                 _jsonFolder + image->GetString(), 1);
    }

    const rapidjson::Value& tree = json().getObject(document, "nodeTree");
    if (!tree.IsObject())
    {
        logger.warning("JSON layout refused: it has no \"nodeTree\" object");
        return nullptr;
    }
    // A SubGraph can start another JSON document while this loader is still inside an outer tree.
    // The count starts again at 0 for the inner document and is put back afterwards: an outer tree
    // at depth 5 continues at 5. Nesting of whole documents is limited separately by
    // _projectDepth.
    const int depth = _jsonDepth;
    _jsonDepth = 0;
    Node* root = buildJsonNode(tree);
    _jsonDepth = depth;
    return root;
}

// ---- The tree walk
// ------------------------------------------------------------------------------------------

Node* StudioLoader::buildJsonNode(const rapidjson::Value& object)
{
    // Builds depth first: the node itself, then its components, then its children, each child
    // complete with its own subtree before it is attached. A null result makes the caller skip
    // that entry and go on with its siblings.
    if (!object.IsObject())
        return nullptr;
    // Tested before the count goes up, so the root enters with 0, the 128th level with 127, and a
    // node on level 129 is refused together with everything under it.
    if (_jsonDepth >= MAX_JSON_DEPTH)
    {
        logger.warning("JSON layout tree deeper than {} levels: the rest is not read", MAX_JSON_DEPTH);
        return nullptr;
    }
    // The destructor takes the count back on each of the returns below, so a refused node does not
    // use up depth for its siblings.
    DepthScope depth(_jsonDepth);
    const auto creator = _nodeCreators.find(stringMember(object, "classname"));
    // An unknown class drops the whole subtree without a log line, since its children are not
    // visited.
    if (creator == _nodeCreators.end())
        return nullptr;
    const rapidjson::Value& options = json().getObject(object, "options");
    // The creator is a member function pointer, hence the call through this. It gets only the
    // options, not the surrounding object with the class name and children.
    Node* node = (this->*creator->second)(options);
    if (node == nullptr)
        return nullptr;

    // Components are listed inside "options", while "children" is a member of the node object
    // itself.
    if (const rapidjson::Value* components = arrayMember(options, "components"))
    {
        for (const rapidjson::Value& entry : components->GetArray())
        {
            if (Component* component = buildJsonComponent(entry))
                node->addComponent(component);
        }
    }
    if (const rapidjson::Value* children = arrayMember(object, "children"))
    {
        for (const rapidjson::Value& entry : children->GetArray())
        {
            if (Node* child = buildJsonNode(entry))
                attachJsonChild(node, child);
        }
    }
    return node;
}

void StudioLoader::attachJsonChild(Node* node, Node* child)
{
    // A page view accepts only Layout children and a list view only widgets; other children are
    // left out without a log line. Both return early, so these children miss the anchor correction
    // and the plain addChild below.
    if (auto* pageView = dynamic_cast<ui::PageView*>(node))
    {
        if (auto* page = dynamic_cast<ui::Layout*>(child))
            pageView->addPage(page);
        return;
    }
    if (auto* listView = dynamic_cast<ui::ListView*>(node))
    {
        if (auto* item = dynamic_cast<ui::Widget*>(child))
            listView->pushBackCustomItem(item);
        return;
    }
    // Example of the correction: with a parent anchor of (0.5, 0.5) that lies at (100, 50) in
    // points, a child at (10, 20) moves to (110, 70). A percent-placed child at (0.1, 0.2) also
    // gets the percent position (0.6, 0.7). Documents whose version is exactly "3.x" skip this.
    auto* parent = dynamic_cast<ui::Widget*>(node);
    auto* widget = dynamic_cast<ui::Widget*>(child);
    // Widgets of older documents are placed from their parent's anchor point, unless the parent lays
    // them out itself.
    if (_jsonEngineVersion != "3.x" && parent != nullptr && dynamic_cast<ui::Layout*>(parent) == nullptr &&
        widget != nullptr)
    {
        if (widget->getPositionType() == ui::Widget::PositionType::PERCENT)
            widget->setPositionPercent(widget->getPositionPercent() + parent->getAnchorPoint());
        widget->setPosition(widget->getPosition() + parent->getAnchorPointInPoints());
    }
    node->addChild(child);
}

Component* StudioLoader::buildJsonComponent(const rapidjson::Value& object)
{
    if (!object.IsObject())
        return nullptr;
    // An unknown "componentType" looks up nothing and gives null, and the node is then built
    // without that component.
    const auto creator = _componentCreators.find(stringMember(object, "componentType"));
    return creator != _componentCreators.end() ? (this->*creator->second)(object) : nullptr;
}

// ---- Common properties
// --------------------------------------------------------------------------------------

void StudioLoader::applyJsonNodeOptions(Node* node, const rapidjson::Value& options)
{
    // The creators may pass the result of create() straight in, so a null node has to be accepted.
    if (node == nullptr)
        return;
    const kilnstudio::JsonReadHelper& read = json();
    // The setters down to the z-order run only for values that differ from the default, so a
    // missing member leaves what the node already has, such as the size a sprite took from its
    // texture. Width and height go together: a width of 50 without a height sets (50, 0).
    const float width = read.getFloat(options, "width", 0.0f);
    const float height = read.getFloat(options, "height", 0.0f);
    if (width != 0.0f || height != 0.0f)
        node->setContentSize(Size(width, height));
    const float x = read.getFloat(options, "x", 0.0f);
    const float y = read.getFloat(options, "y", 0.0f);
    if (x != 0.0f || y != 0.0f)
        node->setPosition(Vec2(x, y));
    if (const float scaleX = read.getFloat(options, "scaleX", 1.0f); scaleX != 1.0f)
        node->setScaleX(scaleX);
    if (const float scaleY = read.getFloat(options, "scaleY", 1.0f); scaleY != 1.0f)
        node->setScaleY(scaleY);
    if (const float rotation = read.getFloat(options, "rotation", 0.0f); rotation != 0.0f)
        node->setRotation(rotation);
    if (const float skew = read.getFloat(options, "rotationSkewX", 0.0f); skew != 0.0f)
        node->setRotationSkewX(skew);
    if (const float skew = read.getFloat(options, "rotationSkewY", 0.0f); skew != 0.0f)
        node->setRotationSkewY(skew);
    if (const float skew = read.getFloat(options, "skewX", 0.0f); skew != 0.0f)
        node->setSkewX(skew);
    if (const float skew = read.getFloat(options, "skewY", 0.0f); skew != 0.0f)
        node->setSkewY(skew);
    // The default of 0.5 means "leave the node's own anchor alone". If one axis differs, both are
    // written: anchorPointX 0 without anchorPointY gives (0, 0.5).
    const float anchorX = read.getFloat(options, "anchorPointX", 0.5f);
    const float anchorY = read.getFloat(options, "anchorPointY", 0.5f);
    if (anchorX != 0.5f || anchorY != 0.5f)
        node->setAnchorPoint(Vec2(anchorX, anchorY));
    if (const std::uint8_t opacity = byteMember(options, "opacity"); opacity != 255)
        node->setOpacity(opacity);
    // One channel other than 255 is enough to set the whole colour, with missing channels taken as
    // 255.
    const Color3B color(byteMember(options, "colorR"), byteMember(options, "colorG"),
                        byteMember(options, "colorB"));
    if (color.r != 255 || color.g != 255 || color.b != 255)
        node->setColor(color);
    if (const int zOrder = read.getInt(options, "ZOrder", 0); zOrder != 0)
        node->setLocalZOrder(zOrder);
    // From here on the values are set unconditionally, so a missing tag or action tag is written
    // as 0. For a nested layout this replaces what its root got from its own document.
    node->setTag(read.getInt(options, "tag", 0));
    node->setUserObject(
        kilnstudio::timeline::ActionTimelineData::create(read.getInt(options, "actionTag", 0)));
    node->setVisible(read.getBool(options, "visible", false));
}

// ---- Node creators
// ------------------------------------------------------------------------------------------

Node* StudioLoader::createPlainNodeFromJson(const rapidjson::Value& options)
{
    Node* node = Node::create();
    applyJsonNodeOptions(node, options);
    return node;
}

Node* StudioLoader::createNestedNodeFromJson(const rapidjson::Value& options)
{
    const std::string fileName = stringMember(options, "fileName");
    Node* node = nullptr;
    if (!fileName.empty())
    {
        // _projectDepth counts nested documents, so a layout that names itself ends here instead
        // of recursing without limit. Depths 0 to 7 load; at 8 the file is not opened.
        if (_projectDepth >= MAX_PROJECT_DEPTH)
        {
            logger.warning("SubGraph {} refused: layouts nest deeper than {}", fileName, MAX_PROJECT_DEPTH);
        }
        else
        {
            DepthScope depth(_projectDepth);
            node = createNodeFromFile(fileName);
        }
    }
    // Covers an empty name, a refused depth and a failed load. The plain node keeps the place in
    // the tree, so position, tag and children from the outer document still apply.
    if (node == nullptr)
        node = Node::create();
    applyJsonNodeOptions(node, options);
    return node;
}

Node* StudioLoader::createSpriteFromJson(const rapidjson::Value& options)
{
    const std::string fileName = stringMember(options, "fileName");
    Sprite* sprite = nullptr;
    if (!fileName.empty())
    {
        // A sheet frame has priority over a file of the same name. Frames are looked up by the
        // bare name; only the file path gets the document's folder in front.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame(fileName))
            sprite = Sprite::createWithSpriteFrame(frame);
        else
            sprite = Sprite::create(_jsonFolder + fileName);
    }
    // An empty sprite stands in when no name was given or the image could not be loaded, so the
    // node's children are still built.
    if (sprite == nullptr)
        sprite = Sprite::create();
    if (sprite == nullptr)
        return nullptr;
    applyJsonNodeOptions(sprite, options);
    if (json().getBool(options, "flipX", false))
        sprite->setFlippedX(true);
    if (json().getBool(options, "flipY", false))
        sprite->setFlippedY(true);
    return sprite;
}

Node* StudioLoader::createParticleFromJson(const rapidjson::Value& options)
{
    const std::string plist = stringMember(options, "plistFile");
    if (plist.empty())
    {
        logger.warning("JSON particle node without \"plistFile\" skipped");
        return nullptr;
    }
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    if (particles == nullptr)
    {
        logger.warning("JSON particle node skipped: {} builds no particle system", plist);
        return nullptr;
    }
    particles->setTotalParticles(json().getInt(options, "particleNum", 0));
    applyJsonNodeOptions(particles, options);
    return particles;
}

Node* StudioLoader::createTileMapFromJson(const rapidjson::Value& options)
{
    const std::string tmxFile = stringMember(options, "tmxFile");
    // "tmxFile" decides alone when present: if that map fails to build, the inline "tmxString" is
    // not tried. The inline form needs "resourcePath" as well, otherwise there is no node.
    if (!tmxFile.empty())
        return FastTMXTiledMap::create(tmxFile);
    const std::string tmxString = stringMember(options, "tmxString");
    const std::string resourcePath = stringMember(options, "resourcePath");
    if (!tmxString.empty() && !resourcePath.empty())
        return FastTMXTiledMap::createWithXML(tmxString, resourcePath);
    return nullptr;
}

Node* StudioLoader::createWidgetFromJson(const rapidjson::Value& options)
{
    // This is the class name inside the options, not the one that selected this creator. Without
    // it there is nothing to ask the factory for.
    const rapidjson::Value& classMember = json().getObject(options, "classname");
    if (!classMember.IsString())
        return nullptr;
    const std::string className(classMember.GetString(), classMember.GetStringLength());
    // Registers the 1.x widget readers and classes on first use.
    (void)kilnstudio::GUIReader::getInstance();
    ObjectFactory* factory = ObjectFactory::getInstance();
    kilnstudio::WidgetPropertiesReader0300 propertiesReader;
    ui::Widget* widget = nullptr;
    if (isWidgetClassName(className))
    {
        // Widget and reader are both found through the alias: an alias of "Button" asks the
        // factory for "Button" and "ButtonReader".
        const std::string alias(aliasClassName(className));
        widget = dynamic_cast<ui::Widget*>(factory->createObject(alias));
        auto* reader =
            dynamic_cast<kilnstudio::WidgetReaderProtocol*>(factory->createObject(alias + "Reader"));
        // A widget whose reader is not found is still returned, just without the properties a
        // reader would have set.
        if (widget != nullptr && reader != nullptr)
            propertiesReader.applyJsonOptions(reader, widget, options);
    }
    else
    {
        // A custom widget class: the first object only tells that the class makes widgets.
        if (dynamic_cast<ui::Widget*>(factory->createObject(className)) == nullptr)
            return nullptr;
        widget = dynamic_cast<ui::Widget*>(factory->createObject(className));
        // The reader is picked by the widget's actual type, not its class name: a custom class
        // derived from ui::Button is read by "ButtonReader".
        auto* reader = dynamic_cast<kilnstudio::WidgetReaderProtocol*>(
            factory->createObject(readerNameOfWidget(widget)));
        if (widget != nullptr && reader != nullptr)
        {
            // The standard properties go first, so the custom ones applied afterwards can override
            // them.
            propertiesReader.applyJsonOptions(reader, widget, options);
            kilnstudio::timeline::JsonDocument custom;
            (void)kilnstudio::timeline::parseJsonText(custom, stringMember(options, "customProperty"));
            // "customProperty" is a string that itself holds JSON, which is why it is parsed into
            // a second document. This call is made whatever the parse returned.
            propertiesReader.applyCustomJsonOptions(className, widget, custom);
        }
    }
    if (widget == nullptr)
        return nullptr;
    // applyJsonNodeOptions is not called for widgets; their common properties are left to the
    // reader. The skews and the action tag are added here, after the reader, so they have the last
    // word.
    if (const float skew = json().getFloat(options, "rotationSkewX", 0.0f); skew != 0.0f)
        widget->setRotationSkewX(skew);
    if (const float skew = json().getFloat(options, "rotationSkewY", 0.0f); skew != 0.0f)
        widget->setRotationSkewY(skew);
    if (const float skew = json().getFloat(options, "skewX", 0.0f); skew != 0.0f)
        widget->setSkewX(skew);
    if (const float skew = json().getFloat(options, "skewY", 0.0f); skew != 0.0f)
        widget->setSkewY(skew);
    widget->setUserObject(
        kilnstudio::timeline::ActionTimelineData::create(json().getInt(options, "actionTag", 0)));
    return widget;
}

// ---- Components
// ---------------------------------------------------------------------------------------------

Component* StudioLoader::createAudioComponentFromJson(const rapidjson::Value& component)
{
    kilnstudio::ComAudio* audio = kilnstudio::ComAudio::create();
    if (audio == nullptr)
        return nullptr;
    audio->setName(stringMember(component, "componentName"));
    // A component is enabled only if the document says so; a missing "componentEnabled" leaves it
    // disabled.
    audio->setEnabled(json().getBool(component, "componentEnabled", false));
    audio->setFile(stringMember(component, "comAudioFilePath"));
    // The key is spelled with a lower-case "l" in "loop", and member names are matched by case, so
    // the spelling must stay as it is.
    audio->setLoop(json().getBool(component, "comAudioloop", false));
    return audio;
}

} // namespace kiln
