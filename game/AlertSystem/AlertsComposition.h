#pragma once

// The play-through's alerts, journal, mail, quests and notification manager, built in the order the game
// composition gives them, for the composition to hold as members. Records are those of the
// play-through's saved dictionary; the wishes come with their own feature and may be absent.

#include "framework/Utils/Value.h"
#include "game/AlertSystem/Reporters.h"
#include "game/FullVersion/Notifications.h"
#include "game/Journal/Context.h"

#include <functional>
#include <memory>
#include <string>

namespace Velmora
{
struct SettingsContext;
class TextContext;
class RemoteServerContext;
} // namespace Velmora
namespace Velmora::Game
{
class Context;
class PredicateFactory;
} // namespace Velmora::Game
namespace Velmora::AlertSystem
{
class Context;
class Queue;
} // namespace Velmora::AlertSystem
namespace Velmora::Mail
{
class Context;
class State;
} // namespace Velmora::Mail
namespace Velmora::QuestDialog
{
class Context;
class State;
} // namespace Velmora::QuestDialog

namespace Velmora::FullVersion
{

class AppMailComponent;

struct AlertsComposition
{
    struct Inputs
    {
        std::shared_ptr<SettingsContext> settings;
        std::shared_ptr<TextContext> text;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<Game::PredicateFactory> predicates;
        std::shared_ptr<Journal::State> journalState;
        // What the journal follows besides the model; each may be absent.
        Journal::Context::Features journalFeatures;
        std::shared_ptr<Mail::State> mailState;
        std::shared_ptr<QuestDialog::State> questState;
        std::shared_ptr<RemoteServerContext> server;
        std::function<std::string()> userId;
        // Writes the save document at once (new letters are kept before they are acknowledged, a quest's
        // reward with its collected flag).
        std::function<void()> saveNow;
        NotificationsManager::TopLocation topLocation;
        std::shared_ptr<QethGames::Utils::IValueDispatcher> wishUpdates;
        AlertSystem::WishAlertReporter::OpenWishes openWishes;
        // Shows the mail dialog with its on-closed function; false when nothing showed.
        std::function<bool(INotification::OnClosed)> openMailDialog;
        // Registers the alert notifications with the manager, ahead of the mail's.
        std::function<void(NotificationsManager&, const std::shared_ptr<AlertSystem::Queue>&)> addAlerts;
        // Registers the notifications that come between the alerts and the mail (the interstitial,
        // the victory), in their order.
        std::function<void(NotificationsManager&, const QuestDialog::Context&)> addFeatures;
    };

    // Builds the alert system, the journal, the mail, the quests and the manager with the mail
    // notification, then starts the mail check.
    explicit AlertsComposition(Inputs inputs);
    ~AlertsComposition();
    AlertsComposition(const AlertsComposition&) = delete;
    AlertsComposition& operator=(const AlertsComposition&) = delete;

    std::shared_ptr<AlertSystem::Context> alertSystem;
    std::shared_ptr<Journal::Context> journal;
    std::shared_ptr<Mail::Context> mail;
    std::shared_ptr<QuestDialog::Context> quests;
    std::shared_ptr<NotificationsManager> notifications;
    std::shared_ptr<AppMailComponent> mailComponent;
};

} // namespace Velmora::FullVersion
