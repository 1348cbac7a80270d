#pragma once

// The alerts of a play-through: the alert queue with its dialog, the journal, the mail and the quests with
// their screens, and the play-through's notification manager with every feature's notifications in it.

#include <functional>
#include <memory>
#include <string>

#include "game/AlertSystem/AlertsScreens.h"
#include "game/FullVersion/Install.h"

namespace Velmora
{
class TutorialProgress;
} // namespace Velmora

namespace Velmora::AlertSystem
{

struct Services
{
    static constexpr std::string_view kFeature = "AlertSystem";
    // Each by type; the notifications before the alerts and between them and the mail, and the guard, from
    // the queue's order (none without one), the model's name from the record's character.
    static Services From(FullVersion::ServiceLookup& from);

    // The game's record, which holds the alerts', the journal's, the mail's and the quests' records.
    FullVersion::Required<FullVersion::GameState> record;
    FullVersion::Required<Velmora::ApplicationContext> application;
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<Game::PredicateFactory> predicates;
    FullVersion::Required<FullVersion::PortraitValue> portrait;
    FullVersion::Required<WishesSystem::Context> wishes;
    FullVersion::Required<FullVersion::ITransfer> transfer;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The journal's texts and row pools of the application.
    FullVersion::Required<JournalScene::ApplicationContext> journalScene;
    // The character model's name, for the quests' clothes icons.
    std::string model;
    // What the journal follows besides the model; each may be absent.
    Journal::Context::Features journalFeatures;
    // Writes the save document at once.
    std::function<void()> saveNow;
    // The advertising of the play-through, for the alert dialog's death video; may be empty.
    std::weak_ptr<FullVersion::AdsContext> ads;
    // The notifications registered before the alerts (the main tutorial's), and those between the
    // alerts and the mail.
    std::function<void(FullVersion::NotificationsManager&)> addFirst;
    std::function<void(FullVersion::NotificationsManager&, const QuestDialog::Context&)> addFeatures;
    // While it runs a stage the queue shows nothing; may be empty.
    std::shared_ptr<TutorialProgress> tutorialGuard;
};

// Provides the alerts with their screens registered; the play-through keeps them while it lives.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::AlertSystem
