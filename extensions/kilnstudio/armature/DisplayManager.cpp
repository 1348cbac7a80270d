/*
 * Builds a decorative display for each description of a bone and switches which of their nodes is
 * shown. changeDisplayByIndex checks the index and passes the display to setCurrentDisplay, which
 * moves collider activity over, detaches the old node and gives the new one the bone's colour,
 * opacity and visibility. The current display is a borrowed pointer, normally into the list,
 * whereas the render node is retained separately. The bone has to be known before displays are
 * built, because their nodes are made for it.
 */
#include "extensions/kilnstudio/armature/DisplayManager.h"

#include "engine/2d/ParticleSystemQuad.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/DisplayFactory.h"

namespace kilnstudio
{

namespace
{
// Takes a display node out of the tree. A particle system only points at its armature without being one
// of its children: the pointer is cleared so it never outlives the armature.
void detachDisplayNode(kiln::Node* node)
{
    node->removeFromParentAndCleanup(true);
    // A parent still set after the removal is a bare back pointer, as particle systems have, so
    // cleanup and clearing are done by hand.
    if (node->getParent() != nullptr)
    {
        node->cleanup();
        node->setParent(nullptr);
    }
}
} // namespace

DisplayManager* DisplayManager::create(Bone* bone)
{
    auto manager = kiln::RefPtr<DisplayManager>::adopt(new DisplayManager());
    manager->init(bone);
    manager->autorelease();
    return manager.release();
}

DisplayManager::~DisplayManager()
{
    // The render node is passed over in the loop and detached last; its own reference keeps it
    // alive after the list is emptied, and it is detached just once.
    for (const auto& display : _decoDisplayList)
    {
        if (kiln::Node* node = display->getDisplay(); node != nullptr && node != _displayRenderNode.get())
            detachDisplayNode(node);
    }
    _decoDisplayList.clear();
    if (_displayRenderNode)
        detachDisplayNode(_displayRenderNode.get());
}

bool DisplayManager::init(Bone* bone)
{
    // Stored first, because buildDisplays passes it on to createDisplay.
    _bone = bone;
    buildDisplays(bone != nullptr ? bone->getBoneData() : nullptr);
    return true;
}

void DisplayManager::buildDisplays(BoneData* boneData)
{
    _decoDisplayList.clear();
    if (boneData == nullptr)
        return;
    _decoDisplayList.reserve(boneData->displays.size());
    for (const auto& data : boneData->displays)
    {
        kiln::RefPtr<DecorativeDisplay> display(DecorativeDisplay::create());
        // The description must be in place before createDisplay, which reads the type from it.
        display->setDisplayData(data.get());
        DisplayBuilder::createDisplay(_bone, display.get());
        // The display is added even when no node could be made, so that list positions keep
        // matching the positions of the descriptions.
        _decoDisplayList.push_back(std::move(display));
    }
}

void DisplayManager::changeDisplayByIndex(int index, bool force)
{
    _forceChangeDisplay = force;
    // Choosing the current index again changes nothing but the force flag; a running particle
    // system is not restarted.
    if (index == _displayIndex)
        return;
    // Indexes come from key frames and callers: one past the list is ignored.
    if (index >= static_cast<int>(_decoDisplayList.size()))
        return;
    // Any negative index gets this far and hides the display. With three displays, 0 to 2 select
    // one, while 3 and above returned earlier with the old index kept.
    _displayIndex = index;
    if (index < 0)
    {
        if (_displayRenderNode)
        {
            _displayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDisplay(nullptr);
        }
        return;
    }
    setCurrentDisplay(_decoDisplayList[static_cast<std::size_t>(index)].get());
}

void DisplayManager::setCurrentDisplay(DecorativeDisplay* display)
{
    // The old detector goes off before the new one goes on, so setting the same display again
    // still ends with its detector active.
    if (_currentDecoDisplay != nullptr && _currentDecoDisplay->getColliderDetector() != nullptr)
        _currentDecoDisplay->getColliderDetector()->setActive(false);
    _currentDecoDisplay = display;
    if (display != nullptr && display->getColliderDetector() != nullptr)
        display->getColliderDetector()->setActive(true);

    kiln::Node* node = display != nullptr ? display->getDisplay() : nullptr;
    if (_displayRenderNode)
    {
        // The type test has to come before the move below, which empties _displayRenderNode. The
        // local reference then keeps the node alive until it is detached.
        if (dynamic_cast<Armature*>(_displayRenderNode.get()) != nullptr && _bone != nullptr)
            _bone->setChildArmature(nullptr);
        // The node goes back to its decorative display only; the manager lets go of it.
        const kiln::RefPtr<kiln::Node> old = std::move(_displayRenderNode);
        detachDisplayNode(old.get());
    }

    _displayRenderNode.reset(node);
    if (node == nullptr)
    {
        _displayType = DisplayType::Unset;
        return;
    }
    if (auto* armature = dynamic_cast<Armature*>(node))
    {
        // The link is made in both directions: the bone knows its nested armature, and the
        // armature knows the bone that carries it.
        if (_bone != nullptr)
            _bone->setChildArmature(armature);
        armature->setParentBone(_bone);
    }
    else if (auto* particles = dynamic_cast<kiln::ParticleSystemQuad*>(node))
    {
        // The effect starts afresh each time it is shown. Detaching cleared its parent pointer, so
        // the pointer is set again here.
        particles->resetSystem();
        if (_bone != nullptr && _bone->getArmature() != nullptr)
            particles->setParent(_bone->getArmature());
    }
    if (_bone != nullptr)
    {
        // The bone's colour and opacity may have changed while another node was shown, so the new
        // node takes the current values.
        node->setColor(_bone->getDisplayedColor());
        node->setOpacity(_bone->getDisplayedOpacity());
    }
    node->setVisible(_visible);
    // The type comes from the description, not from the node's class. A node without a description
    // counts as Unset, and updateDisplay then treats it as a plain node.
    _displayType = display->getDisplayData() != nullptr ? display->getDisplayData()->displayType
                                                        : static_cast<int>(DisplayType::Unset);
}

DecorativeDisplay* DisplayManager::getDisplayAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(_decoDisplayList.size()))
        return nullptr;
    return _decoDisplayList[static_cast<std::size_t>(index)].get();
}

kiln::Rect DisplayManager::getBoundingBox() const
{
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : kiln::Rect(0, 0, 0, 0);
}

void DisplayManager::setVisible(bool visible)
{
    if (!_displayRenderNode)
        return;
    _visible = visible;
    _displayRenderNode->setVisible(visible);
}

bool DisplayManager::containsPoint(const kiln::Vec2& point) const
{
    // The index is tested as well, so a display set through setCurrentDisplay alone, with the
    // index still -1, is never hit.
    if (!_visible || _displayIndex < 0 || _currentDecoDisplay == nullptr || !_displayRenderNode)
        return false;
    const DisplayData* data = _currentDecoDisplay->getDisplayData();
    if (data == nullptr || data->displayType != DisplayType::Sprite)
        return false;
    const kiln::Node* target = _displayRenderNode->getChildByTag(0);
    if (target == nullptr)
        target = _displayRenderNode.get();
    return target->hitTest(point);
}

} // namespace kilnstudio
