#pragma once

#include "engine/2d/Camera.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "GameNode3DReader": the root of a 3D scene layout: its name, custom property and optional sky box.
// The sky box it builds stays the current one, for the cameras of the same layout read after it, until
// the next game node is applied; the reader holds it, so it is never handed on destroyed.
class GameNode3DReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static GameNode3DReader* getInstance();
    static kiln::Ref* createInstance();

    GameNode3DReader() = default;
    ~GameNode3DReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The sky box of the last game node applied, or null.
    static kiln::CameraBackgroundSkyBoxBrush* getCurrentSkyBox()
    {
        return getInstance()->_currentSkyBox.get();
    }
    static void resetCurrentSkyBox() { getInstance()->_currentSkyBox.reset(); }

private:
    kiln::RefPtr<kiln::CameraBackgroundSkyBoxBrush> _currentSkyBox;
};

// A sky-box brush of the six faces (left, right, up, down, forward, back) when every face file exists;
// null otherwise or when the cube cannot be built.
kiln::CameraBackgroundSkyBoxBrush*
createSkyBox(const schema::ResourceRef* left, const schema::ResourceRef* right, const schema::ResourceRef* up,
             const schema::ResourceRef* down, const schema::ResourceRef* forward,
             const schema::ResourceRef* back);

// The XML form's six sky-box faces ("LeftImage" ... "BackImage"), each converted as a sprite's image.
struct SkyBoxFacesXml
{
    flatbuffers::Offset<schema::ResourceRef> left, right, up, down, forward, back;
};
SkyBoxFacesXml skyBoxFacesFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder);
// "SkyBoxEnabled" and "SkyBoxValid" both "True" ("SkyBoxValid" counts as true when absent).
bool skyBoxEnabledFromXml(const pugi::xml_node& objectData);

} // namespace kilnstudio
