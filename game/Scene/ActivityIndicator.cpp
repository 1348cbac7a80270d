/*
 * Counts nested requests for one busy overlay, building its node when the count rises from zero
 * and taking it down when the count returns there. A take-down with a delay waits on the layer's
 * scheduler under kHideKey. Until it runs, node_ stays set while the count is zero, which is how
 * Show tells a pending closing from no overlay.
 */
#include "game/Scene/ActivityIndicator.h"

#include <string>

#include "engine/base/Log.h"
#include "game/Kiln/NodeCache.h"

namespace Velmora::Scene
{

ActivityIndicator::ActivityIndicator(Factory factory, kiln::Node* layer, int count)
    : layer_(layer), factory_(std::move(factory)), count_(count)
{
}

ActivityIndicator::~ActivityIndicator()
{
    // The scheduled callback captures this, so it must not fire once the object is gone.
    if (layer_ != nullptr)
        layer_->unschedule(std::string(kHideKey));
}

void ActivityIndicator::Show()
{
    const bool first = count_ <= 0;
    ++count_;
    if (!first || layer_ == nullptr)
        return;
    if (node_ != nullptr)
    {
        // Still on screen, waiting for a delayed take-down: it stays.
        layer_->unschedule(std::string(kHideKey));
        return;
    }
    if (!factory_)
        return;
    const kiln::Size size = layer_->getContentSize();
    node_ = factory_(kiln::Vec2(size.width, size.height));
    KILN_CHECK_RETURN(node_ != nullptr, , "SCENE: the activity indicator could not be built");
    layer_->addChild(node_, 100);
    node_->Show();
}

void ActivityIndicator::Hide(float delay)
{
    KILN_CHECK_RETURN(count_ > 0, , "SCENE: activity indicator hidden more often than shown: ignored");
    if (--count_ > 0)
        return;
    if (delay > 0.0f && layer_ != nullptr && node_ != nullptr)
        layer_->scheduleOnce([this](float) { TakeDown(); }, delay, std::string(kHideKey));
    else
        TakeDown();
}

void ActivityIndicator::TakeDown()
{
    // node_ is cleared before the closing starts, so a Show during it builds a new node.
    PresentableNode* node = node_;
    node_ = nullptr;
    if (node == nullptr)
        return;
    // The closing belongs to the node: when it ends, the node is there.
    node->Hide([node] { Kiln::NodeCache<kiln::Node>::Recycle(node); });
}

} // namespace Velmora::Scene
