/*
 * Turns a display description into a node and then keeps that node in step with its bone.
 * createDisplay chooses by type, and the sprite path goes on through createSkinDisplay and
 * setupSkin, which may also attach a collider detector. On later updates updateDisplay takes the
 * current node from the bone's display manager, refreshes it according to its type and, when the
 * bone is dirty, passes the resulting matrix to the detector. A shared list of the names under
 * construction keeps nested armatures from recursing without end.
 */
#include "extensions/kilnstudio/armature/DisplayFactory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/ColliderDetector.h"
#include "extensions/kilnstudio/armature/DecorativeDisplay.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/Skin.h"
#include "extensions/kilnstudio/armature/TransformHelp.h"

namespace kilnstudio::DisplayBuilder
{

namespace
{
constexpr kiln::Logger logger{"ARMATURE"};
// From this data version a sprite display carries its own pose relative to the bone.
constexpr float kVersionSkinPose = 0.3f;

// The name without its extension (everything from the last ".").
std::string_view withoutExtension(std::string_view name)
{
    // Only the last dot counts: "arm.left.png" gives "arm.left". The result is a view into the
    // argument, so it must not outlive that text.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Armature displays nest at most this deep.
constexpr std::size_t kMaxNesting = 4;

// The names of the nested armatures being built, outermost first (main thread only).
std::vector<std::string>& armaturesBuilding()
{
    // One list serves all calls, so a build started inside another one sees the names of the outer
    // ones.
    static std::vector<std::string> names;
    return names;
}

// The nested armature of the display; none for one that would contain itself or nest too deep.
Armature* createNestedArmature(Bone* bone, const std::string& name)
{
    std::vector<std::string>& building = armaturesBuilding();
    const Armature* outer = bone->getArmature();
    // The list holds only names built through this function, so the armature that owns the bone is
    // compared separately. If A, made directly, shows B and B shows A, the list grows to [B], then
    // [B, A], and the second B is refused.
    const bool cycle = std::find(building.begin(), building.end(), name) != building.end() ||
                       (outer != nullptr && outer->getName() == name);
    if (cycle || building.size() >= kMaxNesting)
    {
        logger.warning("nested armature \"{}\" refused: {}", name,
                       cycle ? "it contains itself" : "nested too deep");
        return nullptr;
    }
    // The name has to be on the list while Armature::create runs, because displays made during
    // that call check against it. It is popped straight afterwards, so two sibling bones may show
    // the same armature.
    building.push_back(name);
    Armature* armature = Armature::create(name, bone);
    building.pop_back();
    return armature;
}
} // namespace

void createDisplay(Bone* bone, DecorativeDisplay* display)
{
    DisplayData* data = display->getDisplayData();
    // A missing description counts as Unset and ends in the default branch, which leaves the
    // display as it was.
    switch (data != nullptr ? data->displayType : static_cast<int>(DisplayType::Unset))
    {
    case DisplayType::Sprite:
        createSkinDisplay(bone, display);
        break;
    case DisplayType::Armature:
        // A refused armature comes back as null, which leaves this display without a node.
        display->setDisplay(createNestedArmature(bone, data->displayName));
        break;
    case DisplayType::Particle:
    {
        // A property list that cannot be loaded leaves the display without a node: it shows nothing.
        kiln::ParticleSystemQuad* system = kiln::FileUtils::getInstance()->isFileExist(data->displayName)
                                               ? kiln::ParticleSystemQuad::create(data->displayName)
                                               : nullptr;
        if (system == nullptr)
        {
            logger.warning("particle display \"{}\" could not be made, skipped", data->displayName);
            break;
        }
        // The system is kept out of the scene graph; updateParticleDisplay positions and steps it
        // instead.
        system->removeFromParentAndCleanup(true);
        system->cleanup();
        // This sets a plain back pointer and does not make the system a child, so the display
        // manager has to clear it when it detaches the node.
        if (bone->getArmature() != nullptr)
            system->setParent(bone->getArmature());
        display->setDisplay(system);
        break;
    }
    default:
        break;
    }
}

void createSkinDisplay(Bone* bone, DecorativeDisplay* display)
{
    // The cast relies on the description being a sprite's and not null. createDisplay checks this
    // through the type; a direct caller must ensure it.
    auto* data = static_cast<SpriteDisplayData*>(display->getDisplayData());
    const std::string_view name = withoutExtension(data->displayName);
    // Whatever the extension was, the frame is looked up as a png: "arm.psd" becomes "arm.png". An
    // empty name gives a skin without a frame.
    Skin* skin = name.empty() ? Skin::create() : Skin::createWithSpriteFrameName(std::string(name) + ".png");
    display->setDisplay(skin);
    if (skin == nullptr)
        return;
    // The bone must be set before setSkinData, whose last step combines the pose with the bone's
    // matrix and does nothing without a bone.
    skin->setBone(bone);
    setupSkin(bone, display, data->displayName, skin);
    if (const Armature* armature = bone->getArmature(); armature != nullptr)
    {
        const ArmatureData* record = armature->getArmatureData();
        // From version 0.3 on the pose comes from the display's own description. Older records, or
        // an armature without a record, fall back to the bone's data, and if that is missing too
        // the skin keeps its default pose.
        if (record != nullptr && record->dataVersion >= kVersionSkinPose)
            skin->setSkinData(data->skinData);
        else if (bone->getBoneData() != nullptr)
            skin->setSkinData(*bone->getBoneData());
    }
}

void setupSkin(Bone* bone, DecorativeDisplay* display, std::string_view displayName, Skin* skin)
{
    // Records are keyed by the name without its extension. Without a record the skin keeps its
    // anchor and gets no detector.
    const TextureData* texture =
        ArmatureDataManager::getInstance()->getTextureData(withoutExtension(displayName));
    if (texture == nullptr)
        return;
    skin->setAnchorPoint(kiln::Vec2(texture->pivotX, texture->pivotY));
    if (!texture->contours.empty())
    {
        // The detector is only attached here; DisplayManager::setCurrentDisplay activates it once
        // this display becomes current.
        ColliderDetector* detector = ColliderDetector::create(bone);
        detector->addContourDataList(texture->contours);
        display->setColliderDetector(detector);
    }
}

void updateDisplay(Bone* bone, float seconds, bool dirty)
{
    DisplayManager* manager = bone->getDisplayManager();
    kiln::Node* node = manager->getDisplayRenderNode();
    if (node == nullptr)
        return;
    switch (manager->getDisplayRenderNodeType())
    {
    case DisplayType::Sprite:
        // Returning here skips the contours as well, which also need a dirty bone.
        if (!dirty)
            return;
        static_cast<Skin*>(node)->updateSkinTransform();
        break;
    case DisplayType::Particle:
        updateParticleDisplay(bone, static_cast<kiln::ParticleSystem*>(node), seconds);
        break;
    case DisplayType::Armature:
    {
        // A nested armature is stepped even when the bone is clean, since its own animation goes
        // on while the bone stands still.
        auto* nested = static_cast<Armature*>(node);
        nested->sortAllChildren();
        nested->update(seconds);
        break;
    }
    default:
        node->setAdditionalTransform(bone->getArmatureSpaceTransform());
        break;
    }
    if (!dirty)
        return;
    const DecorativeDisplay* current = manager->getCurrentDisplay();
    ColliderDetector* detector = current != nullptr ? current->getColliderDetector() : nullptr;
    if (detector == nullptr)
        return;
    // The matrix is column-major, with its translation in m[12] and m[13]. Adding the transformed
    // anchor moves the origin to the anchor point: with m[0] = 2, m[4] = 0, m[12] = 10 and an
    // anchor x of 5, the new m[12] is 20.
    kiln::Mat4 t = node->getNodeToParentTransform();
    const kiln::Vec2& anchor = node->getAnchorPointInPoints();
    const float x = anchor.x;
    const float y = anchor.y;
    t.m[12] = t.m[0] * x + t.m[4] * y + t.m[12];
    t.m[13] = t.m[1] * x + t.m[5] * y + t.m[13];
    const Armature* armature = bone->getArmature();
    // The armature's own matrix goes on the left, taking the contours from armature space to the
    // space of the armature's parent.
    detector->updateTransform(armature != nullptr ? armature->getNodeToParentTransform() * t : t);
}

void updateParticleDisplay(Bone* bone, kiln::ParticleSystem* system, float seconds)
{
    // The bone's matrix is split into a pose, of which position and scales are used. They are set
    // before the step, so that the step already works with the new placement.
    BaseData pose;
    ArmatureTransform::fromMatrix(bone->getArmatureSpaceTransform(), pose);
    system->setPosition(pose.x, pose.y);
    system->setScaleX(pose.scaleX);
    system->setScaleY(pose.scaleY);
    system->update(seconds);
}

} // namespace kilnstudio::DisplayBuilder
