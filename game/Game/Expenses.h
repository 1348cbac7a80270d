#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/DependencyCategory.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Quantities/Coins.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{

// One monthly cost: an owned inventory item (its category) or an education in progress (category 5).
struct ExpensesItem
{
    std::string id;
    DependencyCategory category = DependencyCategory::Marital;
    Coins price{0};
};

class Expenses;

class IExpensesHandler
{
public:
    virtual ~IExpensesHandler() = default;
    virtual void OnChanged(Expenses&, DependencyCategory) {}
    virtual void OnRemoved(Expenses&, const ExpensesItem&) {}
};

// What costs money every month, computed from the inventory and the education at each call. Both are
// required (std::invalid_argument when null).
class Expenses : public IInventoryHandler, public IEducationHandler
{
public:
    Expenses(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education);

    Expenses(const Expenses&) = delete;
    Expenses& operator=(const Expenses&) = delete;

    // The monthly cost of a category: the owned item's for 0 to 4, the running educations' for 5.
    Coins Get(DependencyCategory category) const;
    Coins GetInventoryExpenses() const;
    Coins GetEducationExpenses() const;
    // The owned items in inventory order, then the educations in progress.
    std::vector<ExpensesItem> GetItems() const;
    // Gives the item up and tells the handlers, whatever the category.
    void Remove(const ExpensesItem& item);
    void OnChanged(DependencyCategory category);

    void AddHandler(IExpensesHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IExpensesHandler* handler) { handlers_.Remove(handler); }

    void OnChanged(const IInventory& inventory, InventoryCategory category) override;
    void OnStarted(IEducation& education, const EducationItem& item) override;
    void OnRemoved(IEducation& education, const EducationItem& item) override;
    void OnCompleted(IEducation& education, const EducationItem& item) override;
    using IEducationHandler::OnChanged;

private:
    HandlerList<IExpensesHandler> handlers_;
    std::shared_ptr<IInventory> inventory_;
    std::shared_ptr<IEducation> education_;
    HandlerRegistration<IInventory, IInventoryHandler> inventoryRegistration_;
    HandlerRegistration<IEducation, IEducationHandler> educationRegistration_;
};

} // namespace Velmora::Game
