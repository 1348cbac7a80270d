/*
 * A node component that tells whether a quest reward waits to be taken, attached to nodes by the
 * loader handler that BindNodeLoader registers.
 */
#include "game/AlertSystem/QuestBadge.h"

#include "framework/KilnStudio/NodeLoader.h"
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
    // Registers a raw pointer, so the destructor has to take it back before the badge is gone.
    changes_.AddHandler(this);
}

QuestBadge::~QuestBadge()
{
    changes_.RemoveHandler(this);
}

// Refuses a badge without quests; IsShown relies on this and reads quests_ without a test.
bool QuestBadge::init()
{
    return quests_ != nullptr;
}

bool QuestBadge::IsShown() const
{
    // One quest that is achieved but not consumed, in any of the three lists, is enough.
    for (const QuestDialog::QuestList* list : {&quests_->quests, &quests_->garageQuests, &quests_->winQuests})
        for (const std::shared_ptr<QuestDialog::IQuest>& quest : *list)
            if (quest != nullptr && quest->IsAchieved() && !quest->IsConsumed())
                return true;
    return false;
}

void QuestBadge::BindNodeLoader(const std::shared_ptr<QuestDialog::Context>& quests,
                                QethGames::KilnStudio::NodeLoader& loader)
{
    // The handler holds the quests by shared pointer, keeping them alive while it exists.
    loader.RegisterHandler("QuestBadge",
                           [quests](kiln::Node* node, std::string_view, std::string_view)
                           {
                               if (QuestBadge* badge = Create(quests))
                                   (void)node->addComponent(badge); // false only when already attached
                           });
}

} // namespace Velmora::FullVersion
