#pragma once

#include "framework/Utils/Value.h"
#include "game/FullVersion/BadgeComponent.h"

#include <memory>

namespace Velmora::QuestDialog
{
class Context;
}

namespace Velmora::FullVersion
{

// Shows its node while some quest of the three quest lists has reached its goal and its reward waits to
// be collected; follows the quests' change value.
class QuestBadge : public BadgeComponent<QuestBadge>, public QethGames::Utils::IValueHandler
{
public:
    // Autoreleased; null when allocation fails or there are no quests.
    [[nodiscard]] static QuestBadge* Create(std::shared_ptr<QuestDialog::Context> quests);
    ~QuestBadge() override;

    bool init() override;
    bool IsShown() const;
    void OnValueChanged() override { Evaluate(); }

private:
    explicit QuestBadge(std::shared_ptr<QuestDialog::Context> quests);

    std::shared_ptr<QuestDialog::Context> quests_;
    // The change value it is registered with, kept to leave it again.
    QethGames::Utils::Value<std::string> changes_;
};

} // namespace Velmora::FullVersion
