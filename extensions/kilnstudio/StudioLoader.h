#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <tsl/robin_map.h>

#include "engine/base/Data.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"

namespace kilnstudio::timeline
{
class ActionTimeline;
}

namespace kiln
{

class Component;
class Node;
class Ref;
namespace ui
{
class Widget;
}

// Turns ".ksb" and JSON layout documents into node trees. Every tree entry goes to the node reader registered
// in the object factory under its class name (or custom class name) plus "Reader"; children are attached by
// the rules of their container; widget callbacks bind to the innermost handler node around them.
//
// Documents and options tables are verified before they are read: a document that fails gives null, an
// options table that fails gives no node for its entry. An entry without a reader gives a logged null
// subtree. Nested "ProjectNode" documents are built up to MAX_PROJECT_DEPTH levels deep. Each load leaves
// the handler stack as it found it. Main thread only; the process-wide loader is never freed.
class StudioLoader
{
public:
    // Called with every child node attached anywhere in the tree (not with the root).
    using NodeCallback = std::function<void(Ref*)>;

    static constexpr std::string_view LOADER_VERSION = "10.0.3000.0";
    static constexpr int MAX_PROJECT_DEPTH = 8;
    // Node objects nested deeper in one JSON layout are not read.
    static constexpr int MAX_JSON_DEPTH = 128;

    static StudioLoader* getInstance();

    // The root of the document held in memory, autoreleased; null for no data or a document that fails
    // verification. The version is not compared here.
    [[nodiscard]] static Node* createNode(const Data& data, const NodeCallback& callback = nullptr);
    // A layout by name, its form chosen by the extension: "ksb", or "json" and "ExportJson"; null for any
    // other extension.
    [[nodiscard]] static Node* createNodeFromFile(std::string_view fileName);
    // The document's timeline by the extension of fileName: "ksb" from the bytes, "json" and "ExportJson"
    // from their text, through the timeline cache (keyed by fileName, a fresh copy each call, autoreleased);
    // null for any other extension or bytes that fail verification. The caller runs it.
    [[nodiscard]] static kilnstudio::timeline::ActionTimeline* createTimeline(const Data& data,
                                                                              std::string_view fileName);
    // A ".ksb" file by name; null when it cannot be read, fails verification or was written by a newer
    // editor build than the loader's.
    [[nodiscard]] Node* createNodeFromBinaryFile(std::string_view fileName, const NodeCallback& callback);
    // The bytes of a layout file by name, read once per full path and kept (layouts come from the bundle,
    // which does not change while the game runs); null when the file cannot be read or is empty, which is
    // not kept.
    [[nodiscard]] static std::shared_ptr<const Data> documentData(std::string_view fileName);
    // Lets go of the kept layout files: the next load of each reads its file again.
    static void purgeDocuments();
    // The bytes of the kept layout files.
    static std::size_t documentBytes();

    // ---- JSON layouts
    // ----------------------------------------------------------------------------------------

    using JsonNodeCreator = Node* (StudioLoader::*)(const rapidjson::Value& options);
    using JsonComponentCreator = Component* (StudioLoader::*)(const rapidjson::Value& component);

    // A JSON layout by name: with keepJsonFolder its folder becomes the folder of the document's files.
    [[nodiscard]] Node* createNodeFromJsonFile(std::string_view fileName);
    // Builds the file's tree, then warms the timeline cache with the same text. Null (logged) for a file
    // that cannot be read or gives no tree.
    [[nodiscard]] Node* readJsonLayoutFile(std::string_view fileName);
    // The document's root, autoreleased; null (logged) for text that is no JSON object with a node tree.
    [[nodiscard]] Node* buildFromJsonText(std::string_view text);
    // A node object and its children; null for one of an unknown class or one its creator refuses.
    [[nodiscard]] Node* buildJsonNode(const rapidjson::Value& json);
    [[nodiscard]] Component* buildJsonComponent(const rapidjson::Value& json);
    // The common JSON node properties; a node is hidden unless "visible" is true.
    void applyJsonNodeOptions(Node* node, const rapidjson::Value& options);

    [[nodiscard]] Node* createPlainNodeFromJson(const rapidjson::Value& options);
    [[nodiscard]] Node* createNestedNodeFromJson(const rapidjson::Value& options);
    [[nodiscard]] Node* createSpriteFromJson(const rapidjson::Value& options);
    [[nodiscard]] Node* createParticleFromJson(const rapidjson::Value& options);
    [[nodiscard]] Node* createTileMapFromJson(const rapidjson::Value& options);
    [[nodiscard]] Node* createWidgetFromJson(const rapidjson::Value& options);
    [[nodiscard]] Component* createAudioComponentFromJson(const rapidjson::Value& component);

    static bool isWidgetClassName(std::string_view className);
    // The reader name of the widget's most specific type; empty for no widget.
    static std::string_view readerNameOfWidget(const Ref* object);

    void setKeepJsonFolder(bool keep) { _keepJsonFolder = keep; }
    bool isKeepJsonFolder() const { return _keepJsonFolder; }
    const std::string& getJsonFolder() const { return _jsonFolder; }
    const std::string& getJsonEngineVersion() const { return _jsonEngineVersion; }

    // One entry and its children, inside the document being loaded (the tab control reader builds its
    // tab contents here). Autoreleased, or null.
    [[nodiscard]] Node* buildNode(const kilnstudio::schema::NodeTree* tree, const NodeCallback& callback);
    [[nodiscard]] Node* buildNode(const kilnstudio::schema::NodeTree* tree);

    // Binds the widget's callback of that type ("Click", "Touch", "Event") found by name in the handler;
    // true when one was bound.
    static bool bindWidgetCallback(const std::string& callbackName, const std::string& callbackType,
                                   ui::Widget* widget, Node* handler);
    // The editor's older class names ("Panel", "Label", ...) as the readers know them.
    static std::string_view aliasClassName(std::string_view className);
    // The third dot-separated component of a version, read as by atoi; 0 when there are fewer.
    static int buildNumber(std::string_view version);

    // Registers the readers of the loader's table under their names; the first registration of a name
    // wins, so readers the game registered before keep their place.
    static void registerReaders();
    // Whether registerReaders ran since the factory was last emptied. A loader may register its own
    // reader under a standard name (a game's "Widget" class) first, so that name tells nothing.
    static bool readersRegistered();
    // Adds a registration of further readers (those of layers above the loader) that registerReaders runs
    // too, so they come back after the director's purge has emptied the factory. Each function once.
    static void addReaderRegistration(void (*registration)());

    // The innermost handler node of the build in progress (borrowed), or null.
    Node* getCurrentHandler() const { return _currentHandler; }
    std::size_t getHandlerDepth() const { return _handlerStack.size(); }

private:
    static std::vector<void (*)()>& readerRegistrations();

    StudioLoader() = default;

    // Fills the JSON creator tables; once, right after construction.
    void registerJsonCreators();
    // Attaches a built JSON child by the rules of its parent's type.
    void attachJsonChild(Node* node, Node* child);

    class HandlerScope;

    // Counts the nested documents being built.
    class DepthScope
    {
    public:
        explicit DepthScope(int& depth) : _depth(depth) { ++_depth; }
        ~DepthScope() { --_depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        int& _depth;
    };

    Node* buildDocument(const std::uint8_t* bytes, std::size_t size, const NodeCallback& callback,
                        std::string_view fileName, bool checkVersion);
    Node* buildProjectNode(const flatbuffers::Table* options, const NodeCallback& callback);
    Node* createFromReader(const kilnstudio::schema::NodeTree* tree, std::string_view className,
                           const flatbuffers::Table* options);
    void pushHandler(Node* node);

    Node* _currentHandler = nullptr;
    std::vector<RefPtr<Node>> _handlerStack;
    int _projectDepth = 0;

    // Layout files by full path (documentData).
    tsl::robin_map<std::string, std::shared_ptr<const Data>> _documents;
    tsl::robin_map<std::string, JsonNodeCreator> _nodeCreators;
    tsl::robin_map<std::string, JsonComponentCreator> _componentCreators;
    // Node objects open in the JSON tree being built.
    int _jsonDepth = 0;
    bool _keepJsonFolder = true;
    std::string _jsonFolder;
    std::string _jsonEngineVersion;
};

} // namespace kiln
