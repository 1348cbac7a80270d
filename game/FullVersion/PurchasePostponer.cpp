/*
 * Holds postponed product names in memory, mirrors them into a kept record and later grants them.
 * The constructor loads the list from the record; Add and Clear change the list first and then ask
 * the saver to write, and SaveState() puts the current list into the document. The trigger walks
 * the list once, grants what is sold and clears it at the end.
 */
#include "game/FullVersion/PurchasePostponer.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/Storage/Saver.h"

namespace Velmora::FullVersion
{
namespace
{
constexpr kiln::Logger logger{"PURCHASE"};
}

// registration_ is given the member record_, declared before it and so already set; the parameter
// has been moved from by then.
PurchasePostponer::PurchasePostponer(std::shared_ptr<Storage::Saver> saver,
                                     std::shared_ptr<Storage::KeptRecord> record)
    : record_(std::move(record)), saver_(std::move(saver)), registration_(record_, this)
{
    if (record_ == nullptr)
        return;
    const auto found = record_->document.find(Key);
    if (found == record_->document.end() || found->second.getType() != kiln::Value::Vector)
        return;
    for (const kiln::Value& name : found->second.asValueVector())
        if (name.getType() == kiln::Value::String)
            productNames_.push_back(name.asString());
}

void PurchasePostponer::Add(std::string productId)
{
    productNames_.push_back(std::move(productId));
    Save();
}

void PurchasePostponer::Clear()
{
    productNames_.clear();
    Save();
}

void PurchasePostponer::SaveState()
{
    if (record_ == nullptr)
        return;
    kiln::ValueVector names;
    names.reserve(productNames_.size());
    for (const std::string& name : productNames_)
        names.emplace_back(name);
    // The whole list is replaced, so after Clear() an empty one overwrites the old names.
    record_->document[Key] = kiln::Value(std::move(names));
}

void PurchasePostponer::Save() const
{
    if (saver_ != nullptr && !saver_->Save())
        logger.error("the postponed products could not be written; the next save tries again");
}

PurchasePostponerTrigger::PurchasePostponerTrigger(Grant grant, std::shared_ptr<PurchasePostponer> postponer,
                                                   IsSold isSold)
    : grant_(std::move(grant)), postponer_(std::move(postponer)), isSold_(std::move(isSold))
{
}

std::vector<std::string> PurchasePostponerTrigger::Perform()
{
    std::vector<std::string> granted;
    if (postponer_ == nullptr)
        return granted;
    if (!isSold_ || !grant_)
    {
        logger.info("{} postponed purchases wait for the store", postponer_->Count());
        return granted;
    }
    // A copy, because GetProductNames() refers to the live list and the loop must not depend on it
    // while grants run.
    const std::vector<std::string> names = postponer_->GetProductNames();
    for (const std::string& name : names)
    {
        if (isSold_(name))
        {
            grant_(name);
            granted.push_back(name);
        }
        else
            logger.warning("the postponed purchase \"{}\" is no product of the store; it is dropped", name);
    }
    // One save covers the batch. For kept names A, B, A with only A sold, A is granted twice, the
    // result is A, A and the list ends empty.
    postponer_->Clear();
    return granted;
}

} // namespace Velmora::FullVersion
