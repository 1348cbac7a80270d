/*
 * Links one armature to the scene graph: the node keeps a plain pointer to the armature, owns the
 * dispatcher its events go through, and measures the slots that are shown. initProxy sets the
 * pointer and dispose drops it while asking the armature to go. clearProxy ends the link, after
 * which the event methods do nothing and getAnimation returns null.
 */
#include "extensions/dragonbones/KLArmatureDisplay.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "extensions/dragonbones/KLSlot.h"

namespace dragonBones
{

KLArmatureDisplay* KLArmatureDisplay::create()
{
    auto node = kiln::RefPtr<KLArmatureDisplay>::adopt(new KLArmatureDisplay());
    // The dispatcher is in place before init, so a listener registered from init on already goes
    // to the private one.
    node->_dispatcher = kiln::RefPtr<kiln::EventDispatcher>::adopt(new kiln::EventDispatcher());
    node->setEventDispatcher(node->_dispatcher.get());
    if (!node->init())
        return nullptr;
    node->autorelease();
    return node.release();
}

KLArmatureDisplay::~KLArmatureDisplay() = default;

void KLArmatureDisplay::initProxy(Armature* armature)
{
    _armature = armature;
}

void KLArmatureDisplay::clearProxy()
{
    // The node leaves the private dispatcher before the reference to it is dropped. The release
    // comes last because it may delete this object, after which no member may be touched.
    setEventDispatcher(kiln::Director::getInstance()->getEventDispatcher());
    _armature = nullptr;
    _dispatcher = nullptr;
    release();
}

void KLArmatureDisplay::dispose(bool)
{
    if (_armature == nullptr)
        return;
    // The pointer is cleared before the call, so a second dispose, even one made while the
    // armature is disposing, returns at the check above.
    Armature* armature = std::exchange(_armature, nullptr);
    armature->dispose();
}

bool KLArmatureDisplay::hasDBEventListener(const std::string&) const
{
    return _dispatcher && _dispatcher->isEnabled();
}

void KLArmatureDisplay::dispatchDBEvent(const std::string& type, EventObject* value)
{
    if (_dispatcher)
        _dispatcher->dispatchCustomEvent(type, value);
}

void KLArmatureDisplay::addDBEventListener(std::string_view type,
                                           const std::function<void(EventObject*)>& listener)
{
    if (!_dispatcher)
        return;
    _dispatcher->addCustomEventListener(std::string(type), [listener](kiln::EventCustom* event)
                                        { listener(static_cast<EventObject*>(event->getUserData())); });
}

void KLArmatureDisplay::removeDBEventListener(const std::string& type,
                                              const std::function<void(EventObject*)>&)
{
    if (_dispatcher)
        _dispatcher->removeCustomEventListeners(type);
}

Animation* KLArmatureDisplay::getAnimation() const
{
    return _armature != nullptr ? _armature->getAnimation() : nullptr;
}

kiln::Rect KLArmatureDisplay::getBoundingBox() const
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool any = false;
    if (_armature != nullptr)
    {
        for (Slot* slot : _armature->getSlots())
        {
            kiln::Node* node = static_cast<KLSlot*>(slot)->getRenderDisplay();
            if (node == nullptr || slot->getDisplay() == nullptr || !node->isVisible())
                continue;
            // A mesh covers its polygon, not the frame it is cut from.
            auto* sprite = dynamic_cast<kiln::Sprite*>(node);
            const kiln::Rect box = sprite != nullptr && slot->getDeformVertices().verticesData != nullptr
                                       ? kiln::RectApplyTransform(sprite->getPolygonInfo().getRect(),
                                                                  sprite->getNodeToParentTransform())
                                       : node->getBoundingBox();
            // The first box sets the limits outright, since starting from 0 would pull the origin
            // into the union: boxes spanning x 10 to 30 and 20 to 50 give 10 to 50, not 0 to 50.
            minX = any ? std::min(minX, box.getMinX()) : box.getMinX();
            minY = any ? std::min(minY, box.getMinY()) : box.getMinY();
            maxX = any ? std::max(maxX, box.getMaxX()) : box.getMaxX();
            maxY = any ? std::max(maxY, box.getMaxY()) : box.getMaxY();
            any = true;
        }
    }
    // With no shown slot this is a zero-sized rectangle at the node's origin, carried into the
    // parent's coordinates.
    return kiln::RectApplyTransform(kiln::Rect(minX, minY, maxX - minX, maxY - minY),
                                    getNodeToParentTransform());
}

} // namespace dragonBones
