/*
 * Decides whether a badge shows for quest rewards waiting to be collected. The constructor
 * registers for the quests' change value, the destructor leaves it, and a notice triggers a new
 * evaluation.
 */
#include "game/ItemsScene/QuestBadge.h"

#include "game/Kiln/Creation.h"
#include "game/QuestDialog/Context.h"

#include <new>

namespace Velmora::FullVersion
{

QuestBadge* QuestBadge::Create(std::shared_ptr<QuestDialog::Context> quests)
{
    return Kiln::Initialized(new (std::nothrow) QuestBadge(std::move(quests)));
}

QuestBadge::QuestBadge(std::shared_ptr<QuestDialog::Context> quests)
    : quests_(std::move(quests)),
      changes_(quests_ != nullptr ? quests_->changeValue : QethGames::Utils::Value<std::string>())
{
    changes_.AddHandler(this);
}

QuestBadge::~QuestBadge()
{
    changes_.RemoveHandler(this);
}

bool QuestBadge::init()
{
    // Refusing to initialize without quests is what lets IsShown use quests_ unchecked.
    return quests_ != nullptr;
}

bool QuestBadge::IsShown() const
{
    for (const QuestDialog::QuestList* list : {&quests_->quests, &quests_->garageQuests, &quests_->winQuests})
        for (const std::shared_ptr<QuestDialog::IQuest>& quest : *list)
            if (quest != nullptr && quest->IsAchieved() && !quest->IsConsumed())
                return true;
    return false;
}

} // namespace Velmora::FullVersion
