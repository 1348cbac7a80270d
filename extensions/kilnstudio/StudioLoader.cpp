// The ".ksb" layout loader: document verification, the reader table, the tree walk with its attach rules,
// the handler stack and the nested project documents.
//
// Ownership: every node comes autoreleased from its reader (or Node::create) and belongs to its parent
// once attached; the root is returned autoreleased. Handler entries are retained while on the stack, and
// each document load restores the stack it found. Main thread only.

#include "extensions/kilnstudio/StudioLoader.h"

#include <algorithm>
#include <cstdlib>

#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "extensions/kilnstudio/WidgetCallBackHandlerProtocol.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/reader/BoneNodeReader.h"
#include "extensions/kilnstudio/reader/ButtonReader.h"
#include "extensions/kilnstudio/reader/CheckBoxReader.h"
#include "extensions/kilnstudio/reader/ComAudioReader.h"
#include "extensions/kilnstudio/reader/GameMapReader.h"
#include "extensions/kilnstudio/reader/ImageViewReader.h"
#include "extensions/kilnstudio/reader/LayoutReader.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ParticleReader.h"
#include "extensions/kilnstudio/reader/ProjectNodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/SpriteReader.h"
#include "extensions/kilnstudio/reader/TabControlReader.h"
#include "extensions/kilnstudio/reader/TextFieldReader.h"
#include "extensions/kilnstudio/reader/TextReader.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/TimelineCache.h"

namespace
{
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kiln
{

namespace schema = kilnstudio::schema;

// ---- The handler stack of one document load ---------------------------------------------------------------

// Restores the handler stack and the current handler to what they were when the load began, whether the
// load built a root or not.
class StudioLoader::HandlerScope
{
public:
    // Only the depth is recorded: pushes go on top, so the entries below it are still the ones
    // found at the start.
    explicit HandlerScope(StudioLoader& loader) : _loader(loader), _depth(loader._handlerStack.size()) {}
    ~HandlerScope()
    {
        // A nested document that began with two entries and pushed one is cut back from three to
        // two, and the second entry is the current handler again. The cut comes first because the
        // next line reads the top of what remains.
        _loader._handlerStack.resize(_depth);
        _loader._currentHandler = _depth > 0 ? _loader._handlerStack.back().get() : nullptr;
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    StudioLoader& _loader;
    std::size_t _depth;
};

namespace
{

// The factory's record that the reader table is registered; no reader is made under it.
constexpr std::string_view kReadersRegistered = "StudioLoader.readersRegistered";
Ref* NoReader()
{
    return nullptr;
}
// The text after the last dot, without the dot: "ui/Main.ksb" gives "ksb". A name without a dot
// comes back whole. The callers compare it exactly, so "KSB" does not match "ksb".
std::string_view extensionOf(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
}
} // namespace

// ---- Creation and registration ----------------------------------------------------------------------------

StudioLoader* StudioLoader::getInstance()
{
    static auto* loader = []
    {
        auto* created = new StudioLoader();
        // Runs inside the initialiser of the static, so it must not reach getInstance(): the
        // instance is not available until the lambda has returned.
        created->registerJsonCreators();
        return created;
    }();
    return loader;
}

void StudioLoader::registerReaders()
{
    using Record = ObjectFactory::TypeRecord;
    // The temporary record does its work in its constructor, so nothing has to be kept. Name and
    // length are passed separately because a view need not end in a null character.
    auto add = [](std::string_view name, ObjectFactory::Instance create)
    { Record(name.data(), name.size(), create); };
    add("NodeReader", kilnstudio::NodeReader::createInstance);
    add("SingleNodeReader", kilnstudio::SingleNodeReader::createInstance);
    add("SpriteReader", kilnstudio::SpriteReader::createInstance);
    add("ButtonReader", kilnstudio::ButtonReader::createInstance);
    add("CheckBoxReader", kilnstudio::CheckBoxReader::createInstance);
    add("ImageViewReader", kilnstudio::ImageViewReader::createInstance);
    add("TextBMFontReader", kilnstudio::TextBMFontReader::createInstance);
    add("TextReader", kilnstudio::TextReader::createInstance);
    add("TextFieldReader", kilnstudio::TextFieldReader::createInstance);
    add("TextAtlasReader", kilnstudio::TextAtlasReader::createInstance);
    add("LoadingBarReader", kilnstudio::LoadingBarReader::createInstance);
    add("SliderReader", kilnstudio::SliderReader::createInstance);
    add("LayoutReader", kilnstudio::LayoutReader::createInstance);
    add("ScrollViewReader", kilnstudio::ScrollViewReader::createInstance);
    add("PageViewReader", kilnstudio::PageViewReader::createInstance);
    add("ListViewReader", kilnstudio::ListViewReader::createInstance);
    add("TabControlReader", TabControlReader::createInstance);
    add("RichTextReader", kilnstudio::RichTextReader::createInstance);
    add("RadioButtonReader", kilnstudio::RadioButtonReader::createInstance);
    add("RadioButtonGroupReader", kilnstudio::RadioButtonGroupReader::createInstance);
    add("TextFieldExReader", kilnstudio::TextFieldExReader::createInstance);
    add("ParticleReader", kilnstudio::ParticleReader::createInstance);
    add("GameMapReader", kilnstudio::GameMapReader::createInstance);
    add("BoneNodeReader", kilnstudio::BoneNodeReader::createInstance);
    add("SkeletonNodeReader", kilnstudio::SkeletonNodeReader::createInstance);
    // These run each time the table is built, so the readers they add return together with the
    // built-in ones after the factory was emptied.
    for (void (*registration)() : readerRegistrations())
        registration();
    add("WidgetReader", kilnstudio::WidgetReader::createInstance);
    // Last: its presence tells that the table is registered (the director's purge empties the factory).
    add(kReadersRegistered, NoReader);
}

bool StudioLoader::readersRegistered()
{
    return ObjectFactory::getInstance()->isRegistered(kReadersRegistered);
}

std::vector<void (*)()>& StudioLoader::readerRegistrations()
{
    // A local static is constructed on first use, so registrations can be added from the static
    // initialisers of other source files, whatever order those run in.
    static std::vector<void (*)()> registrations;
    return registrations;
}

void StudioLoader::addReaderRegistration(void (*registration)())
{
    // Only records the function; it takes effect when registerReaders() next runs. Null is
    // ignored, and a function added twice is kept once.
    std::vector<void (*)()>& registrations = readerRegistrations();
    if (registration != nullptr &&
        std::find(registrations.begin(), registrations.end(), registration) == registrations.end())
        registrations.push_back(registration);
}

// ---- Documents --------------------------------------------------------------------------------------------

Node* StudioLoader::createNode(const Data& data, const NodeCallback& callback)
{
    StudioLoader* loader = getInstance();
    if (data.isNull())
        return nullptr;
    // The bytes are read in place, so the data must stay unchanged until the call returns. With no
    // file name to give, the log shows an empty one, and false skips the version check that files
    // get.
    return loader->buildDocument(data.getBytes(), static_cast<std::size_t>(data.getSize()), callback, "",
                                 false);
}

Node* StudioLoader::createNodeFromFile(std::string_view fileName)
{
    const std::string_view extension = extensionOf(fileName);
    StudioLoader* loader = getInstance();
    if (extension == "ksb")
        return loader->createNodeFromBinaryFile(fileName, nullptr);
    if (extension == "json" || extension == "ExportJson")
        return loader->createNodeFromJsonFile(fileName);
    return nullptr;
}

kilnstudio::timeline::ActionTimeline* StudioLoader::createTimeline(const Data& data,
                                                                   std::string_view fileName)
{
    // The format is chosen by the file name alone; the bytes are not inspected. A name with
    // another extension gives no timeline.
    const std::string_view extension = extensionOf(fileName);
    auto* cache = kilnstudio::timeline::TimelineCache::getInstance();
    if (extension == "ksb")
        return cache->createActionFromBuffer(data, std::string(fileName));
    if (extension == "json" || extension == "ExportJson")
    {
        // The view carries the length, so the JSON bytes need no terminating null.
        const std::string_view text(reinterpret_cast<const char*>(data.getBytes()),
                                    static_cast<std::size_t>(data.getSize()));
        return cache->createActionFromJsonContent(std::string(fileName), text);
    }
    return nullptr;
}

Node* StudioLoader::createNodeFromBinaryFile(std::string_view fileName, const NodeCallback& callback)
{
    // This shared pointer keeps the bytes alive for the whole build, even if a callback purges the
    // document cache meanwhile.
    const std::shared_ptr<const Data> data = documentData(fileName);
    if (data == nullptr)
    {
        logger.warning("layout {} cannot be read", fileName);
        return nullptr;
    }
    return buildDocument(data->getBytes(), static_cast<std::size_t>(data->getSize()), callback, fileName,
                         true);
}

std::shared_ptr<const Data> StudioLoader::documentData(std::string_view fileName)
{
    FileUtils* files = FileUtils::getInstance();
    // The cache is keyed by the resolved path, so two names that lead to the same file share one
    // copy.
    std::string path = files->fullPathForFilename(fileName);
    if (path.empty())
        return nullptr;
    auto& documents = getInstance()->_documents;
    if (const auto found = documents.find(path); found != documents.end())
        return found->second;
    // A failed read is not remembered, so the next request tries the file again.
    Data data = files->getDataFromFile(path);
    if (data.isNull())
        return nullptr;
    auto kept = std::make_shared<const Data>(std::move(data));
    documents.emplace(std::move(path), kept);
    return kept;
}

void StudioLoader::purgeDocuments()
{
    // Drops the cache's own references only. A build in progress holds another one, and its bytes
    // are freed when it finishes.
    getInstance()->_documents.clear();
}

std::size_t StudioLoader::documentBytes()
{
    // Counts what the cache holds; a purged document that a build is still using is not included.
    std::size_t bytes = 0;
    for (const auto& entry : getInstance()->_documents)
        bytes += static_cast<std::size_t>(entry.second->getSize());
    return bytes;
}

Node* StudioLoader::buildDocument(const std::uint8_t* bytes, std::size_t size, const NodeCallback& callback,
                                  std::string_view fileName, bool checkVersion)
{
    // Nothing may be read from the buffer before this check, because the accessors trust its
    // offsets. The verifier's own limit on nesting also bounds the recursion of buildNode, which
    // counts no depth itself.
    flatbuffers::Verifier verifier(bytes, size);
    if (!schema::VerifyLayoutRootBuffer(verifier))
    {
        logger.warning("layout document {} refused: it does not verify", fileName);
        return nullptr;
    }
    const schema::LayoutRoot* root = schema::GetLayoutRoot(bytes);
    // A document without a version is accepted. Otherwise only the third components are compared:
    // a document asking for 1.0.12 is refused by a loader at 1.0.11 and accepted by one at 1.0.12
    // or 1.0.13.
    if (checkVersion && root->version() != nullptr &&
        buildNumber(LOADER_VERSION) < buildNumber(root->version()->string_view()))
    {
        log("error: The studioloader version not match, require version is:{}, but {} provided!",
            root->version()->string_view(), LOADER_VERSION);
        return nullptr;
    }
    // Asked for each document and not once per process, since the factory may have been emptied
    // after the last load.
    if (!readersRegistered())
        registerReaders();

    kilnstudio::OptionsDocument document(bytes, size);
    // Must live until the walk below has returned. The stack is not cleared here, so a nested
    // document starts with the enclosing document's handler and its widgets bind to that until one
    // of its own nodes becomes a handler.
    HandlerScope handlers(*this);
    if (const auto* textures = root->textures())
    {
        // The sheets enter the shared frame cache before any node is built, so that nodes can use
        // their frames as they are created.
        for (const flatbuffers::String* sheet : *textures)
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet->string_view(), 1);
    }
    return buildNode(root->nodeTree(), callback);
}

// ---- The tree walk
// ------------------------------------------------------------------------------------------

Node* StudioLoader::buildNode(const schema::NodeTree* tree)
{
    return buildNode(tree, nullptr);
}

Node* StudioLoader::buildNode(const schema::NodeTree* tree, const NodeCallback& callback)
{
    // The walk goes depth first: a node is created, then each child with its whole subtree, and a
    // finished child is attached and reported. For A with child B and grandchild C, creation runs
    // A, B, C, while the callback gets C, then B. A is not reported by its own walk, so a caller
    // has to handle the root itself.
    if (tree == nullptr)
        return nullptr;
    const std::string_view className = tree->classname() != nullptr ? tree->classname()->string_view() : "";
    // The options travel as an untyped table whose real layout depends on the class, so the reader
    // picked for the class has to view it as the matching type. The pointer is null for a node
    // without options.
    const auto* options = tree->options() != nullptr
                              ? reinterpret_cast<const flatbuffers::Table*>(tree->options()->data())
                              : nullptr;
    Node* node = nullptr;
    if (className == "ProjectNode")
    {
        node = buildProjectNode(options, callback);
    }
    else if (className == "SimpleAudio")
    {
        node = Node::create();
        kilnstudio::ComAudioReader* reader = kilnstudio::ComAudioReader::getInstance();
        // Without a component the node keeps its defaults; its children are still built.
        if (kilnstudio::ComAudio* audio = node != nullptr ? reader->createComAudio(options) : nullptr)
        {
            audio->setName("playable_extension");
            node->addComponent(audio);
            reader->applyOptions(node, options);
        }
    }
    else
    {
        node = createFromReader(tree, className, options);
    }
    if (node == nullptr)
        return nullptr;

    if (const auto* children = tree->children(); children != nullptr && children->size() > 0)
    {
        // The kind of parent, asked once for all its children.
        auto* pageView = dynamic_cast<ui::PageView*>(node);
        // The tests exclude one another in this order, so a node that is both a page view and a
        // list view follows the page rule.
        auto* listView = pageView == nullptr ? dynamic_cast<ui::ListView*>(node) : nullptr;
        auto* group =
            pageView == nullptr && listView == nullptr ? dynamic_cast<ui::RadioButtonGroup*>(node) : nullptr;
        for (const schema::NodeTree* childTree : *children)
        {
            Node* child = buildNode(childTree, callback);
            if (child == nullptr)
                continue;
            if (pageView != nullptr)
            {
                // Only layouts become pages. A child of another kind is left unattached, though
                // the callback below still receives it; the list view branch treats children that
                // are no widgets the same way.
                if (auto* page = dynamic_cast<ui::Layout*>(child))
                    pageView->addPage(page);
            }
            else if (listView != nullptr)
            {
                if (auto* item = dynamic_cast<ui::Widget*>(child))
                    listView->pushBackCustomItem(item);
            }
            else if (group != nullptr)
            {
                // A radio button is entered in the group and also added as an ordinary child,
                // because it has to be part of the node tree as well. Other children are just
                // added.
                if (auto* button = dynamic_cast<ui::RadioButton*>(child))
                    group->addRadioButton(button);
                node->addChild(child);
            }
            else
            {
                node->addChild(child);
            }
            // Called after the attach step, when the child's own subtree is complete.
            if (callback)
                callback(child);
        }
    }
    return node;
}

Node* StudioLoader::createFromReader(const schema::NodeTree* tree, std::string_view className,
                                     const flatbuffers::Table* options)
{
    const std::string_view customClassName =
        tree->customClassName() != nullptr ? tree->customClassName()->string_view() : "";
    // The custom name takes the place of the class name and passes through the same aliases:
    // "Panel" leads to "LayoutReader", a custom "Hud" to "HudReader".
    if (!customClassName.empty())
        className = customClassName;
    const std::string readerName = std::string(aliasClassName(className)) + "Reader";

    ObjectFactory* factory = ObjectFactory::getInstance();
    // The cast gives null both for an unregistered name and for an object that is no node reader,
    // so either case goes on to the fallback. The fallback name is not in the built-in table, so
    // it exists only when registered elsewhere.
    auto* reader = dynamic_cast<kilnstudio::NodeReaderProtocol*>(factory->createObject(readerName));
    if (reader == nullptr)
        reader = dynamic_cast<kilnstudio::NodeReaderProtocol*>(factory->createObject("CustomRootNodeReader"));
    if (reader == nullptr)
    {
        log("error: Missing custom reader class name:{}, please config at your project fiile xxx.xsxproj "
            "like "
            "follow:\n    <Project>\n      <publish-opts> \n         <custom-readers>\n           "
            "<item>{}</item>\n"
            "         </custom-readers>\n      </publish-opts>\n    </Project>\n",
            readerName, readerName);
        return nullptr;
    }
    // Set before the node is created, so that the reader already has the name in the call below.
    if (!customClassName.empty())
        reader->setCustomClassName(tree->customClassName()->c_str());

    Node* node = reader->createNodeFromOptions(options);
    if (node == nullptr)
        return nullptr;
    // Binding comes before the push, so a widget that is itself a handler looks up its own
    // callback in the enclosing handler, not in itself. The result is ignored: a callback that
    // cannot be bound does not stop the build.
    if (auto* widget = dynamic_cast<ui::Widget*>(node))
        bindWidgetCallback(widget->getCallbackName(), widget->getCallbackType(), widget, _currentHandler);
    if (dynamic_cast<kilnstudio::WidgetCallBackHandlerProtocol*>(node) != nullptr)
        pushHandler(node);
    return node;
}

void StudioLoader::pushHandler(Node* node)
{
    // The entry is not popped when the node's subtree is done. Nodes built later in the same
    // document bind to it too, until another handler is pushed or the document ends.
    _handlerStack.emplace_back(node);
    _currentHandler = node;
}

// ---- Nested documents
// ---------------------------------------------------------------------------------------

Node* StudioLoader::buildProjectNode(const flatbuffers::Table* options, const NodeCallback& callback)
{
    kilnstudio::ProjectNodeReader* reader = kilnstudio::ProjectNodeReader::getInstance();
    // Refused options give no node at all, and the walk skips the child. That differs from a
    // nested file that cannot be used, which still yields an empty node below.
    if (kilnstudio::OptionsDocument::refuses<schema::ProjectNodeOption>(options, "ProjectNodeOption"))
        return nullptr;
    const auto* option =
        kilnstudio::OptionsDocument::view<schema::ProjectNodeOption>(options, "ProjectNodeOption");
    const std::string fileName = option != nullptr ? kilnstudio::stringOf(option->fileName()) : std::string();

    Node* node = nullptr;
    kilnstudio::timeline::ActionTimeline* timeline = nullptr;
    // Held here because both the nested build and the timeline read these bytes.
    const std::shared_ptr<const Data> data = fileName.empty() ? nullptr : documentData(fileName);
    if (data != nullptr)
    {
        // A layout that names itself, directly or through another one, would otherwise nest
        // without end. The count belongs to the loader, so it covers all the documents open at the
        // same time.
        if (_projectDepth >= MAX_PROJECT_DEPTH)
        {
            logger.warning("ProjectNode {} refused: layouts nest deeper than {}", fileName,
                           MAX_PROJECT_DEPTH);
        }
        else
        {
            DepthScope depth(_projectDepth);
            // The same callback is passed on, so the nested document's inner nodes are reported as
            // well; its root is reported by the outer walk once attached. When this returns, the
            // enclosing handler is current again.
            node = buildDocument(data->getBytes(), static_cast<std::size_t>(data->getSize()), callback,
                                 fileName, false);
            if (node != nullptr)
                timeline = createTimeline(*data, fileName);
        }
    }
    // A missing, refused or empty nested document leaves an empty node.
    if (node == nullptr)
        node = Node::create();
    if (node != nullptr)
        reader->applyOptions(node, options);
    // The nested timeline stands paused on frame 0 at the inner action speed until something plays it.
    if (node != nullptr && timeline != nullptr)
    {
        timeline->setSpeed(option != nullptr ? option->innerActionSpeed() : 0.0f);
        node->runAction(timeline);
        // Has to follow runAction, which ties the timeline to the node and starts it; pausing
        // afterwards keeps it from playing on.
        timeline->pauseAtFrame(0);
    }
    return node;
}

// ---- Callbacks and names
// ------------------------------------------------------------------------------------

bool StudioLoader::bindWidgetCallback(const std::string& callbackName, const std::string& callbackType,
                                      ui::Widget* widget, Node* handler)
{
    // False means that no listener was added. A null handler is normal here: it is what a widget
    // gets while no handler node has been built.
    if (callbackName.empty() || handler == nullptr || widget == nullptr)
        return false;
    auto* protocol = dynamic_cast<kilnstudio::WidgetCallBackHandlerProtocol*>(handler);
    if (protocol == nullptr)
        return false;
    if (callbackType == "Click")
    {
        ui::Widget::ClickCallback callback = protocol->findClickCallback(callbackName);
        // A name the handler does not know leaves the widget without a listener; the other two
        // types work the same way.
        if (!callback)
            return false;
        widget->addClickEventListener(callback);
        return true;
    }
    if (callbackType == "Touch")
    {
        ui::Widget::TouchCallback callback = protocol->findTouchCallback(callbackName);
        if (!callback)
            return false;
        widget->addTouchEventListener(callback);
        return true;
    }
    if (callbackType == "Event")
    {
        ui::Widget::EventCallback callback = protocol->findEventCallback(callbackName);
        if (!callback)
            return false;
        widget->addEventListener(callback);
        return true;
    }
    // The type is matched exactly, so an empty or differently spelled one ends here.
    return false;
}

std::string_view StudioLoader::aliasClassName(std::string_view className)
{
    if (className == "Panel")
        return "Layout";
    if (className == "Label" || className == "TextArea")
        return "Text";
    if (className == "TextButton")
        return "Button";
    if (className == "LabelAtlas")
        return "TextAtlas";
    if (className == "LabelBMFont")
        return "TextBMFont";
    // This view shares the caller's characters and is valid only as long as they are, whereas the
    // aliases above are literals that live as long as the program.
    return className;
}

int StudioLoader::buildNumber(std::string_view version)
{
    int component = 0;
    std::size_t start = 0;
    while (start <= version.size())
    {
        // Without a further dot the component runs to the end of the text. The start then moves
        // one past the size, which ends the loop.
        const std::size_t dot = std::min(version.find('.', start), version.size());
        if (dot > start)
        {
            // The copy supplies the terminating null that atoi needs. Only leading digits count,
            // so "34b" gives 34 and "b" gives 0.
            if (++component == 3)
                return std::atoi(std::string(version.substr(start, dot - start)).c_str());
        }
        start = dot + 1;
    }
    return 0;
}

} // namespace kiln
