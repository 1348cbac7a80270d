#pragma once

#include "game/Quantities/Coins.h"
#include "game/Settings/Balance.h"

#include <string>
#include <string_view>

namespace Velmora::QuestDialog
{

enum QuestKind : int
{
    Regular = 1,
    Garage = 2,
    Win = 3,
};

enum class GarageGoal : int
{
    OneOwned = 0,
    AllOwned = 1,
    OneUpgraded = 2,
    Fourth = 3,
    None = 4,
};

enum class WinGoal : int
{
    AllUpgraded = 0,
    Catalogue = 1,
    None = 2,
};

// One quest of the quest dialog, shared by the lists that show it. The flags only move from false to
// true in play.
class IQuest
{
public:
    virtual ~IQuest() = default;
    virtual const std::string& GetId() const = 0;
    // The catalogue id asked for; a garage quest answers its own id.
    virtual const std::string& GetTarget() const = 0;
    virtual Coins GetReward() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsAchieved() const = 0;
    virtual bool IsConsumed() const = 0;
    virtual int GetKind() const = 0;
    // The row of a regular quest in its table; 0 for the others.
    virtual int GetIndex() const = 0;
    virtual void SetAvailable(bool value) = 0;
    virtual void SetAchieved(bool value) = 0;
    virtual void SetConsumed(bool value) = 0;
};

// What every quest keeps: its id, reward and three flags.
template <int kKind> class QuestBase : public IQuest
{
public:
    const std::string& GetId() const override { return id_; }
    Coins GetReward() const override { return reward_; }
    bool IsAvailable() const override { return available_; }
    bool IsAchieved() const override { return achieved_; }
    bool IsConsumed() const override { return consumed_; }
    int GetKind() const override { return kKind; }
    int GetIndex() const override { return 0; }
    void SetAvailable(bool value) override { available_ = value; }
    void SetAchieved(bool value) override { achieved_ = value; }
    void SetConsumed(bool value) override { consumed_ = value; }

protected:
    QuestBase(std::string_view id, long long reward, bool consumed)
        : id_(id), reward_(reward), consumed_(consumed)
    {
    }

    std::string id_;
    Coins reward_;
    bool consumed_ = false;
    bool available_ = false;
    bool achieved_ = false;
};

// A quest for one catalogue id.
class Quest final : public QuestBase<QuestKind::Regular>
{
public:
    Quest(const Settings::QuestItem& row, int index, bool consumed);

    const std::string& GetTarget() const override { return target_; }
    int GetIndex() const override { return index_; }

private:
    std::string target_;
    int index_ = 0;
};

// A quest of the garage: one car, every car, or one upgrade. Its target is its own id.
class QuestGarage final : public QuestBase<QuestKind::Garage>
{
public:
    QuestGarage(const Settings::QuestGarageItem& row, bool consumed);

    const std::string& GetTarget() const override { return id_; }
    GarageGoal GetGoal() const { return goal_; }

private:
    GarageGoal goal_ = GarageGoal::None;
};

// A quest that wins the game: every car upgraded, or the last job.
class QuestWin final : public QuestBase<QuestKind::Win>
{
public:
    QuestWin(const Settings::QuestWinItem& row, bool consumed);

    const std::string& GetTarget() const override { return target_; }
    WinGoal GetGoal() const { return goal_; }

private:
    std::string target_;
    WinGoal goal_ = WinGoal::None;
};

GarageGoal ToGarageGoal(const Settings::QuestGarageItem& row);
WinGoal ToWinGoal(const Settings::QuestWinItem& row);

} // namespace Velmora::QuestDialog
