#pragma once

#include <memory>
#include <string_view>

#include "game/HandlerList.h"
#include "game/Store/IPremium.h"
#include "game/StoreScene/PurchaseProcessor.h"

namespace Velmora::FullVersion
{

struct StoreSceneContext
{
    // The play-through's owned items as the screens ask for them: the store's premium status. Without a
    // status it is never ready and owns nothing. Main thread only.
    class PurchaseProcessor final : public StoreScene::IPurchaseProcessor, public Store::IPremiumHandler
    {
    public:
        explicit PurchaseProcessor(std::shared_ptr<Store::IPremium> premium);
        ~PurchaseProcessor() override;
        PurchaseProcessor(const PurchaseProcessor&) = delete;
        PurchaseProcessor& operator=(const PurchaseProcessor&) = delete;

        bool IsReady() const override { return premium_ != nullptr; }
        bool HasItem(std::string_view item) const override;
        void AddHandler(StoreScene::IPurchaseHandler* handler) override { handlers_.Add(handler); }
        void RemoveHandler(StoreScene::IPurchaseHandler* handler) override { handlers_.Remove(handler); }

        // Every premium change reaches the handlers as a purchase of that name.
        void OnStatusChanged(const Store::IPremium& premium, std::string_view name) override;

    private:
        HandlerList<StoreScene::IPurchaseHandler> handlers_;
        std::shared_ptr<Store::IPremium> premium_;
    };
};

} // namespace Velmora::FullVersion
