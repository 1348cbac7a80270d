#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/List.h"
#include "game/Quantities/Coins.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{

// An investment of the catalogue: the amount invested and its monthly income.
struct InvestitionItem
{
    std::string id;
    Coins price{0};
    Coins income{0};
    bool premium = false;
    int category = 0;
};

class IInvestitionHandler
{
public:
    virtual ~IInvestitionHandler() = default;
    virtual void OnInvestitionAdded(const InvestitionItem& item) = 0;
};

// The investments owned, in the order they were made; the same item may be owned more than once.
class Investition : public QethGames::Utils::IList<const InvestitionItem&>
{
public:
    explicit Investition(std::vector<InvestitionItem> items = {});

    int GetCount() const override;
    // An index outside the list answers an empty item.
    const InvestitionItem& Get(int index) const override;
    const InvestitionItem* Find(std::string_view id) const;
    // Appends the item and tells every handler.
    void Set(const InvestitionItem& item);
    // The monthly income of all items.
    Coins GetIncome() const;

    void AddHandler(IInvestitionHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IInvestitionHandler* handler) { handlers_.Remove(handler); }

    const std::vector<InvestitionItem>& GetItems() const { return items_; }

private:
    HandlerList<IInvestitionHandler> handlers_;
    std::vector<InvestitionItem> items_;
};

} // namespace Velmora::Game
