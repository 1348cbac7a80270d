#pragma once

// Bought products that no open play-through could take when their purchase was reported: kept in the
// save document's "PromotedKey" record ("PromotedInappsKey", in the order they came; a product bought
// twice is there twice) until a play-through takes them, each exactly once. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerRegistration.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/State.h"

namespace Velmora::Storage
{
class Saver;
}

namespace Velmora::FullVersion
{

class PurchasePostponer : public Storage::IStateHandler
{
public:
    static constexpr const char* Key = "PromotedInappsKey";

    // Nothing kept and nothing saved (a play-through's tests).
    PurchasePostponer() = default;
    // Starts with the record's products (texts of its "PromotedInappsKey" list; others are dropped) and
    // writes the list into the record before every save.
    PurchasePostponer(std::shared_ptr<Storage::Saver> saver, std::shared_ptr<Storage::KeptRecord> record);
    PurchasePostponer(const PurchasePostponer&) = delete;
    PurchasePostponer& operator=(const PurchasePostponer&) = delete;

    // Appends the product and writes the whole save document at once, so it is on disk before the
    // purchase's transaction is finished.
    virtual void Postpone(std::string_view productId) { Add(std::string(productId)); }
    void Add(std::string productId);
    // Empties the list and saves: the caller has granted every product.
    void Clear();

    const std::vector<std::string>& GetProductNames() const { return productNames_; }
    int Count() const { return static_cast<int>(productNames_.size()); }

    void SaveState() override;

private:
    void Save() const;

    std::vector<std::string> productNames_;
    std::shared_ptr<Storage::KeptRecord> record_;
    std::shared_ptr<Storage::Saver> saver_;
    // Last: released first, so no save reaches the list after it is gone.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

// Grants the kept products in a running game and empties the list: each product the store sells is
// performed at once on the game, then the emptied list is saved with the game's grants in one write of the
// whole document. Products the store does not sell are dropped unperformed; while the store cannot say
// what it sells, nothing is performed and the list stays.
class PurchasePostponerTrigger
{
public:
    using Grant = std::function<void(const std::string& productName)>;
    // Empty while the store cannot tell.
    using IsSold = std::function<bool(const std::string& productName)>;

    PurchasePostponerTrigger(Grant grant, std::shared_ptr<PurchasePostponer> postponer, IsSold isSold);

    int Count() const { return postponer_ != nullptr ? postponer_->Count() : 0; }
    // The products granted, in the order they were kept.
    std::vector<std::string> Perform();

private:
    Grant grant_;
    std::shared_ptr<PurchasePostponer> postponer_;
    IsSold isSold_;
};

} // namespace Velmora::FullVersion
