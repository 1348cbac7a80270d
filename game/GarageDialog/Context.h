#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/FullVersion/Install.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora
{
class IBalance;
} // namespace Velmora

namespace Velmora::Game
{
class Garage;
} // namespace Velmora::Game

namespace Velmora::GarageDialog
{

// The garage screens' window on the car collection: the garage, whether a car's job has been reached,
// and the two actions that change a car, charged to or credited on the coin account when there is one
// (the showcase dialogs move no coins and have none). Shared by every screen, dialog and component
// working on the garage; main thread only.
class Context
{
public:
    using JobCheck = std::function<bool(std::string_view)>;
    using RowInserter = std::function<void(kiln::Node*, const std::string&)>;

    // `owner` is kept alive with the context (the play-through's garage context); a null job check
    // answers that no job is reached. Throws MissingService without a garage.
    Context(std::shared_ptr<Game::Garage> garage, JobCheck isJobReached,
            std::shared_ptr<IBalance> balance = nullptr, std::shared_ptr<const void> owner = nullptr)
        : garage_(std::move(garage), "GarageDialog", "garage"), isJobReached_(std::move(isJobReached)),
          balance_(std::move(balance)), owner_(std::move(owner))
    {
    }

    // Never null.
    const std::shared_ptr<Game::Garage>& GetGarage() const { return garage_.Get(); }
    // Null for the dialogs that move no coins.
    const std::shared_ptr<IBalance>& GetBalance() const { return balance_; }
    bool IsJobReached(std::string_view jobId) const { return isJobReached_ && isJobReached_(jobId); }

    // Raises the car one level; with an account, a car already owned costs its upgrade price and one the
    // account cannot pay for is left as it is. Payment comes before the garage's notice.
    void Upgrade(const std::string& carId) const;
    // Lowers the car one level and pays out what that level was worth (the upgrade value at level 2,
    // the value below it).
    void Sell(const std::string& carId) const;

    // Each row the list builds goes to the inserter with its id ("Collection" and its 1-based place);
    // none by default.
    void SetRowInserter(RowInserter inserter) { rowInserter_ = std::move(inserter); }
    void InsertRow(kiln::Node* row, const std::string& id) const
    {
        if (rowInserter_ && row != nullptr)
            rowInserter_(row, id);
    }

    // The list goes to the inserter once it is made; none by default.
    void SetListInserter(std::function<void(kiln::Node*)> inserter) { listInserter_ = std::move(inserter); }
    void InsertList(kiln::Node* list) const
    {
        if (listInserter_ && list != nullptr)
            listInserter_(list);
    }

private:
    FullVersion::Required<Game::Garage> garage_;
    JobCheck isJobReached_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<const void> owner_;
    RowInserter rowInserter_;
    std::function<void(kiln::Node*)> listInserter_;
};

// The context as the screens' pieces keep it: never null.
using SharedContext = FullVersion::Required<Context>;

// The context of a screen or dialog that is being built, or MissingService.
inline SharedContext Share(std::shared_ptr<Context> context)
{
    return SharedContext(std::move(context), "GarageDialog", "context");
}

} // namespace Velmora::GarageDialog
