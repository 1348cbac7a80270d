#pragma once

// The waiting screen before the slot machine: its layout, whose "SlotsTimerComponent" shows the VIP guest's
// greeting to a player who owns the VIP product and the plain one otherwise, read once when the layer
// loads. The layers keep the slot context and the store alive while they exist. Main thread only.

#include <memory>
#include <string_view>

#include "engine/math/Vec2.h"
#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::OLSlots
{
class GameContext;
}

namespace Velmora::StoreScene
{
class Store;
}

namespace Velmora::WaitingScene
{

// The play-through's slot context and store; the store may come after the context is made and be empty.
struct Context
{
    std::shared_ptr<OLSlots::GameContext> gameContext;
    std::shared_ptr<StoreScene::Store> store;
};

// Hides "LayoutTimer" and shows "NodeVip" with the VIP product owned, "NodeNone" otherwise. It keeps the
// "Label" it finds and never writes it.
class SlotsTimerComponent : public QethGames::Kiln::Component<SlotsTimerComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static SlotsTimerComponent* Create(std::shared_ptr<OLSlots::GameContext> gameContext,
                                                     std::shared_ptr<StoreScene::Store> store);
    void OnLoad() override;

private:
    SlotsTimerComponent(std::shared_ptr<OLSlots::GameContext> gameContext,
                        std::shared_ptr<StoreScene::Store> store);

    std::shared_ptr<OLSlots::GameContext> gameContext_;
    std::shared_ptr<StoreScene::Store> store_;
    // A descendant: the owner's tree holds it.
    kiln::Node* timerLabel_ = nullptr;
};

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/WaitingScene/Layer.ksb";

    // A child of the loader: its registrations stay its own.
    LayerFactory(std::shared_ptr<Context> context,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // Registers "SlotsTimerComponent" over the context (read when a layer loads); returns the loader.
    static const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
    BindNodeLoader(const std::shared_ptr<Context>& context,
                   const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The layer at the size; null when the layout cannot be loaded.
    kiln::Node* Create(const kiln::Vec2& size) const;

    const std::shared_ptr<Context>& GetContext() const { return context_; }
    // The loader the layout loads with, its names bound over the context as each opening binds them.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const
    {
        return BindNodeLoader(context_, loader_);
    }

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::WaitingScene
