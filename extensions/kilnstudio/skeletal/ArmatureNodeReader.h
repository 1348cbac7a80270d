#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace dragonBones
{
class KLFactory;
}

// "ArmatureNode": a playing skeletal animation. A file ending in ".json" is DragonBones skeleton data
// (its atlas "<name>_tex.json", else "texture.json", beside it), played through the process-wide
// DragonBones factory; any other file is a studio armature file (".ExportJson", ".xml", ".ksb"), loaded
// through the armature data manager and built by its file name. A file that is not there gives a plain
// node with the common options; one that builds nothing gives null. What was loaded stays for the
// process. Main thread only.
class ArmatureNodeReader : public kiln::Ref, public kilnstudio::NodeReaderProtocol
{
public:
    static ArmatureNodeReader* getInstance();
    static kiln::Ref* createInstance();

    // The DragonBones factory of armature nodes, made on first use.
    static dragonBones::KLFactory* getDragonBonesFactory();
    // Ends the factory and the DragonBones process state, for a director that goes away (tests,
    // shutdown); the next DragonBones node makes them anew.
    static void destroyDragonBonesFactory();

    ArmatureNodeReader() = default;
    ~ArmatureNodeReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Nodes are built, not configured: the given node is left as it is.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // The built node with the common options applied, or null.
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // Stores the node the options build (autoreleased) in `*node`; stores nothing when none is built.
    virtual void buildFromOptions(kiln::Node** node, const flatbuffers::Table* options);
};
