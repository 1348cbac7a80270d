/*
 * Derives the monthly costs from the inventory and the educations on every call, so no total is
 * stored that could become outdated. Completed educations cost nothing and are left out of both
 * the sum and the item list. The object registers as a handler with both models and turns their
 * events into one notification per expense category for its own handlers.
 */
#include "game/Game/Expenses.h"

#include "game/Game/RequireModel.h"

#include <utility>

namespace Velmora::Game
{

Expenses::Expenses(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education)
    : inventory_(RequireModel(std::move(inventory), "Expenses", "inventory")),
      education_(RequireModel(std::move(education), "Expenses", "education")),
      inventoryRegistration_(inventory_, static_cast<IInventoryHandler*>(this)),
      educationRegistration_(education_, static_cast<IEducationHandler*>(this))
{
}

Coins Expenses::Get(DependencyCategory category) const
{
    const int index = static_cast<int>(category);
    if (index >= 0 && index < kInventoryCategoryCount)
    {
        const InventoryItem* item = inventory_->Find(static_cast<InventoryCategory>(index));
        // An empty category costs nothing.
        return item == nullptr ? Coins{0} : item->monthlyPrice;
    }
    if (category == DependencyCategory::Education)
        return GetEducationExpenses();
    // Categories outside inventory and education have no monthly cost here.
    return Coins{0};
}

Coins Expenses::GetInventoryExpenses() const
{
    Coins total{0};
    for (int i = 0; i < inventory_->GetCount(); ++i)
        total += inventory_->Get(i).monthlyPrice;
    return total;
}

Coins Expenses::GetEducationExpenses() const
{
    Coins total{0};
    for (int i = 0; i < education_->GetCount(); ++i)
    {
        const EducationItem& item = education_->Get(i);
        // Every running education is paid for in full: two at 100 and 250 cost 350 a month.
        if (!IsEducationItemCompleted(item))
            total += item.price;
    }
    return total;
}

std::vector<ExpensesItem> Expenses::GetItems() const
{
    std::vector<ExpensesItem> items;
    for (int i = 0; i < inventory_->GetCount(); ++i)
    {
        const InventoryItem& item = inventory_->Get(i);
        // The category cast works because the expense categories are numbered like the item
        // categories.
        items.push_back(
            ExpensesItem{item.id, static_cast<DependencyCategory>(item.category), item.monthlyPrice});
    }
    for (int i = 0; i < education_->GetCount(); ++i)
    {
        const EducationItem& item = education_->Get(i);
        if (!IsEducationItemCompleted(item))
            items.push_back(ExpensesItem{item.id, DependencyCategory::Education, item.price});
    }
    return items;
}

void Expenses::Remove(const ExpensesItem& item)
{
    const int index = static_cast<int>(item.category);
    if (item.category == DependencyCategory::Education)
    {
        // With Education as the model, its own removal event arrives here first, so handlers get
        // OnChanged for the category before OnRemoved below.
        education_->Remove(item.id);
    }
    else if (index >= 0 && index < kInventoryCategoryCount)
    {
        inventory_->Remove(static_cast<InventoryCategory>(index));
    }
    // Sent for every call, even when the category matches neither model or the education was not
    // in the list.
    handlers_.Notify([this, &item](IExpensesHandler* handler) { handler->OnRemoved(*this, item); });
}

void Expenses::OnChanged(DependencyCategory category)
{
    handlers_.Notify([this, category](IExpensesHandler* handler) { handler->OnChanged(*this, category); });
}

void Expenses::OnChanged(const IInventory&, InventoryCategory category)
{
    OnChanged(static_cast<DependencyCategory>(category));
}

void Expenses::OnStarted(IEducation&, const EducationItem&)
{
    // A newly started education changes the category's total, as do a removed and a completed one
    // below; handlers learn the category only and query the new amount.
    OnChanged(DependencyCategory::Education);
}
void Expenses::OnRemoved(IEducation&, const EducationItem&)
{
    OnChanged(DependencyCategory::Education);
}
void Expenses::OnCompleted(IEducation&, const EducationItem&)
{
    OnChanged(DependencyCategory::Education);
}

} // namespace Velmora::Game
