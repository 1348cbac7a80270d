/*
 * Converts a camera element to a serialized options table and builds a perspective camera from
 * such a table. Creation takes the lens values from the table and the aspect from the window, then
 * hands the camera to applyOptions for its flag, 3D options and background. The background may
 * come from GameNode3DReader's current sky box, so the result can depend on what that reader set
 * earlier.
 */
#include "extensions/kilnstudio/reader3d/UserCameraReader.h"

#include <string_view>

#include <pugixml.hpp>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader3d/GameNode3DReader.h"
#include "extensions/kilnstudio/reader3d/Node3DReader.h"

namespace kilnstudio
{

UserCameraReader* UserCameraReader::getInstance()
{
    static auto* instance = new UserCameraReader();
    return instance;
}

kiln::Ref* UserCameraReader::createInstance()
{
    return getInstance();
}

// Each known name stands for one bit, so "USER2" gives 4 and "USER4" gives 16. The match is exact
// and case-sensitive: "user1" gives 0.
int UserCameraReader::cameraFlagFromName(std::string_view name)
{
    if (name == "DEFAULT")
        return 1;
    if (name == "USER1")
        return 2;
    if (name == "USER2")
        return 4;
    if (name == "USER3")
        return 8;
    if (name == "USER4")
        return 16;
    return 0;
}

flatbuffers::Offset<flatbuffers::Table>
UserCameraReader::createOptionsFromXml(const pugi::xml_node& objectData,
                                       flatbuffers::FlatBufferBuilder* builder)
{
    const auto node3D = Node3DReader::createNode3DOptionsFromXml(objectData, *builder);
    float fov = 60.0f;
    int flag = 0;
    // Attributes arrive in document order, and the result must not depend on it. With
    // UserCameraFlagMode "USER1" and CameraFlagData "4" the flag is 4 either way: the mode is
    // taken only while the flag is still 0, and non-zero data overwrites whatever is there. Data
    // of 0 leaves the mode's flag standing.
    for (const pugi::xml_attribute& attribute : objectData.attributes())
    {
        const std::string_view key = attribute.name();
        if (key == "Fov")
            fov = xml::number(attribute, 60.0f);
        else if (key == "UserCameraFlagMode" && flag == 0)
            flag = cameraFlagFromName(xml::text(attribute));
        else if (key == "CameraFlagData" && xml::integer(attribute) != 0) // wins whichever comes first
            flag = xml::integer(attribute);
    }
    // These defaults hold only without a ClipPlane child. Once the child exists both values are
    // read from it, and the 1 and 1000 no longer serve as fallbacks for a missing X or Y.
    float nearClip = 1.0f;
    float farClip = 1000.0f;
    if (const pugi::xml_node clip = objectData.child("ClipPlane"))
    {
        nearClip = xml::number(clip.attribute("X"));
        farClip = xml::number(clip.attribute("Y"));
    }
    const bool skyBoxEnabled = skyBoxEnabledFromXml(objectData);
    const SkyBoxFacesXml faces = skyBoxFacesFromXml(objectData, *builder);
    return xml::asTable(schema::CreateUserCameraOption(*builder, node3D, fov, nearClip, farClip, flag,
                                                       skyBoxEnabled, faces.left, faces.right, faces.up,
                                                       faces.down, faces.forward, faces.back));
}

void UserCameraReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr || OptionsDocument::refuses<schema::UserCameraOption>(options, "UserCameraOption"))
        return;
    const auto* option = OptionsDocument::view<schema::UserCameraOption>(options, "UserCameraOption");
    auto* camera = dynamic_cast<kiln::Camera*>(node);
    if (camera != nullptr)
        camera->setCameraFlag(static_cast<kiln::CameraFlag>(
            static_cast<std::uint32_t>(option != nullptr ? option->cameraFlag() : 0)));
    Node3DReader::applyNode3DOptions(node, option != nullptr ? option->node3DOption() : nullptr);
    if (camera == nullptr)
        return;

    // May be null; in the fallback cases below the camera then keeps the brush it already has.
    kiln::CameraBackgroundSkyBoxBrush* current = GameNode3DReader::getCurrentSkyBox();
    if (option != nullptr && option->skyBoxEnabled())
    {
        const schema::ResourceRef* faces[6] = {option->leftFileData(),    option->rightFileData(),
                                               option->upFileData(),      option->downFileData(),
                                               option->forwardFileData(), option->backFileData()};
        // One absent face or file rules out the whole set: with five files present and the sixth
        // missing, the camera falls back to the current sky box. After the first miss the && stops
        // further file lookups.
        bool allThere = true;
        for (const schema::ResourceRef* face : faces)
            allThere = allThere && face != nullptr && fileExists(Resource(face).path);
        if (allThere)
            camera->setBackgroundBrush(
                createSkyBox(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]));
        else if (current != nullptr)
            camera->setBackgroundBrush(current);
    }
    else if (current != nullptr)
    {
        camera->setBackgroundBrush(current);
    }
}

kiln::Node* UserCameraReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::UserCameraOption>(options, "UserCameraOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::UserCameraOption>(options, "UserCameraOption");
    // The three fallbacks for an absent table match the defaults createOptionsFromXml writes, so
    // both routes give the same lens.
    const float fov = option != nullptr ? option->fov() : 60.0f;
    const float nearClip = option != nullptr ? option->nearClip() : 1.0f;
    const float farClip = option != nullptr ? option->farClip() : 1000.0f;
    const kiln::Size window = kiln::Director::getInstance()->getWinSize();
    // A 960 by 640 window gives 1.5. The test on both sides keeps a zero height from being divided
    // by and a zero width from giving an aspect of 0.
    const float aspect = window.width > 0.0f && window.height > 0.0f ? window.width / window.height : 1.0f;
    kiln::Camera* camera = kiln::Camera::createPerspective(fov, aspect, nearClip, farClip);
    if (camera != nullptr)
        applyOptions(camera, options);
    return camera;
}

} // namespace kilnstudio
