#pragma once

#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"
#include "game/Game/Pricing.h"
#include "game/ItemsScene/State.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Parameter.h"
#include "game/Utils/ValueProxy.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::FullVersion
{
class AdsContext;
} // namespace Velmora::FullVersion

namespace Velmora::ItemsScene
{

class GameContext;

// The row of one catalogue id (an item, job, course, welfare offer or investment) and the item dialog:
// the id's observable values, each subscribed once to the model however many nodes show it, and the
// handlers that bind the row's nodes to them. A component of the row's root widget; the handlers it
// registers refer to it by plain pointer and live on nodes of the same row. Main thread only.
class ItemContext : public QethGames::Kiln::Component<ItemContext>
{
public:
    // Called with the row's "Content" node (null without one) and the id.
    using ActivateFunction = std::function<void(kiln::Node*, std::string_view)>;

    // Autoreleased; null when allocation or init fails. The game context and its application context are
    // required (FullVersion::MissingService otherwise); the advertising context and the activation may be
    // empty.
    [[nodiscard]] static ItemContext* Create(std::shared_ptr<GameContext> gameContext, std::string_view id,
                                             int category,
                                             std::shared_ptr<FullVersion::AdsContext> adsContext,
                                             ActivateFunction onActivate);
    ~ItemContext() override;

    // Registers the row handlers, then the investment row handlers; returns the loader.
    static const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
    BindNodeLoader(ItemContext* context, const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    static const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&
    BindNodeInvestitionLoader(ItemContext* context,
                              const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // Whether the catalogue grants the id for watching an advertisement.
    bool IsAdsItem() const;
    // Sells an owned transport of the id and lays the row out again; a transport not owned stays as it is.
    void SellTransport(const std::string& id);
    // What selling the id's transport pays back; 0 without transport.
    Coins GetTransportRefund(std::string_view id) const;
    // Hands the row's "Content" node and the id to the activation, when there is one.
    void Activate() const;

    const std::string& GetId() const { return itemId; }
    int GetCategory() const { return category; }

    const int category;
    const std::shared_ptr<FullVersion::AdsContext> adsContext;
    const std::shared_ptr<GameContext> gameContext;
    const std::shared_ptr<Utils::ValueProxy<Parameter>> buffValue;
    const std::shared_ptr<Utils::ValueProxy<Pricing>> priceValue;
    const std::shared_ptr<Utils::ValueProxy<State>> stateValue;
    const std::shared_ptr<Utils::ValueProxy<int>> progressValue;
    const std::shared_ptr<Utils::ValueProxy<int>> jobProgressValue;
    const std::shared_ptr<Utils::ValueProxy<int>> cooldownValue;
    const std::shared_ptr<Utils::ValueProxy<bool>> visibilityValue;
    const std::string itemId;
    const ActivateFunction onActivate;

private:
    ItemContext(std::shared_ptr<GameContext> context, std::string_view id, int category_,
                std::shared_ptr<FullVersion::AdsContext> ads, ActivateFunction activate);
};

// The row handlers of prices, texts, progress, cooldown and state (registered by BindNodeLoader).
void RegisterRowLabels(ItemContext* context, QethGames::KilnStudio::NodeLoader& loader);
// The row handlers of the transport sale, badges, requirements and colours.
void RegisterRowDecorations(ItemContext* context, QethGames::KilnStudio::NodeLoader& loader);

} // namespace Velmora::ItemsScene
