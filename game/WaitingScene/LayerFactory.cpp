/*
 * Loads the waiting screen's layout and attaches the component that picks its greeting. Create
 * binds the component's name on the factory's own loader and then loads; while loading, the bound
 * handler makes a SlotsTimerComponent from the context's current contents, and OnLoad sets which
 * nodes are visible.
 */
#include "game/WaitingScene/LayerFactory.h"

#include <new>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Slots/SidePanels.h"

namespace Velmora::WaitingScene
{

namespace
{
constexpr kiln::Logger logger{"WAITING"};

using QethGames::Kiln::SetVisible;
} // namespace

SlotsTimerComponent* SlotsTimerComponent::Create(std::shared_ptr<OLSlots::GameContext> gameContext,
                                                 std::shared_ptr<StoreScene::Store> store)
{
    return Kiln::Initialized(new (std::nothrow)
                                 SlotsTimerComponent(std::move(gameContext), std::move(store)));
}

SlotsTimerComponent::SlotsTimerComponent(std::shared_ptr<OLSlots::GameContext> gameContext,
                                         std::shared_ptr<StoreScene::Store> store)
    : gameContext_(std::move(gameContext)), store_(std::move(store))
{
}

void SlotsTimerComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    timerLabel_ = QethGames::Kiln::FindNode(owner, "Label");
    SetVisible(owner, "LayoutTimer", false);
    // Exactly one of the two greetings is visible, whatever the layout had set; a purchase made
    // later does not change a layer already loaded.
    const bool vip = OLSlots::OwnsVip(store_.get());
    SetVisible(owner, "NodeNone", !vip);
    SetVisible(owner, "NodeVip", vip);
}

LayerFactory::LayerFactory(std::shared_ptr<Context> context,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : context_(std::move(context)),
      loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader) : nullptr)
{
}

const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                             const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    if (loader == nullptr)
        return loader;
    loader->RegisterHandler(
        "SlotsTimerComponent",
        [weak = std::weak_ptr<Context>(context)](kiln::Node* node, std::string_view, std::string_view)
        {
            // The handler holds the context weakly, so a loader that outlives it does not keep the
            // slot context and the store alive. With the context gone the node still loads, just
            // without the component.
            const std::shared_ptr<Context> locked = weak.lock();
            SlotsTimerComponent* component =
                locked != nullptr ? SlotsTimerComponent::Create(locked->gameContext, locked->store) : nullptr;
            if (component != nullptr)
                (void)node->addComponent(component);
        });
    return loader;
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    // This check has to come first: MakeLoader hands a null loader straight back, and the next
    // line dereferences it.
    KILN_CHECK_RETURN(loader_ != nullptr, nullptr, logger, "the waiting screen has no loader");
    kiln::Node* root = MakeLoader()->Create(kLayout, size);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the waiting screen {} could not be loaded", kLayout);
    return root;
}

} // namespace Velmora::WaitingScene
