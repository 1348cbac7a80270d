/*
 * Assembles the play-through's transfer from a plain one that moves between scenes and a guard
 * around it that asks a rule before a move and reports a rejection in a dialog. The rule and the
 * rejection handler are closures that own what they need, so they do not depend on the contexts
 * passed in staying alive. The two callback makers wrap the finished transfer for features that
 * should not own it.
 */
#include "game/Composition/TransferContext.h"

#include <string_view>
#include <utility>

#include "base/Required.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/Transfer.h"
#include "game/FullVersion/TransferGuard.h"
#include "game/FullVersion/TransferRejection.h"
#include "game/Game/Context.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/TextContext.h"

namespace Velmora::FullVersion::TransferContext
{

std::shared_ptr<ITransfer>
CreateTransfer(const std::shared_ptr<SceneContext>& sceneContext, const std::shared_ptr<Game::Context>& game,
               QethGames::Utils::Factory<std::shared_ptr<Scene::Scene>, Scene::Location> sceneFactory,
               std::function<void()> backCallback)
{
    constexpr std::string_view kFeature = "transfer";
    const SceneContext& scenes = Require(sceneContext, kFeature, "scene context");
    const TextContext& text =
        Require(Require(scenes.applicationContext, kFeature, "application services").text, kFeature, "texts");
    auto inner = std::make_shared<Transfer>(scenes.presenter, std::move(sceneFactory), scenes.stack,
                                            std::move(backCallback));

    // The job is taken from the game once, here, and the rule shares its ownership; a job object
    // put into the game later is not seen by this rule.
    std::shared_ptr<Game::IJob> job = Require(game, kFeature, "game").job;
    TransferGuard::Rule rule = [job](Scene::Location location) -> std::optional<TransferRejection>
    {
        // An empty answer means no rejection, so without a job object the rule turns no location
        // away.
        if (!job)
            return std::nullopt;
        return MiniGameRejection(static_cast<int>(location), *job);
    };

    // The texts are built once, from the localization current at this moment. Without a
    // localization the pointer stays null, and the dialog still opens, with an empty title and
    // message.
    const std::shared_ptr<Text::Localization> localization = text.GetLocalization();
    auto texts = localization ? std::make_shared<const MiniGameRejectionTexts>(*localization) : nullptr;
    SceneContext::ConfirmDialogFactory confirm = scenes.confirmDialogFactory;
    TransferGuard::RejectionHandler onRejection =
        [texts, confirm](Scene::Location location, TransferRejection rejection) -> Scene::PresentableNode*
    {
        // Without a dialog factory there is no node to present, and the null result says so.
        if (!confirm)
            return nullptr;
        static const std::string empty;
        const std::string& title = texts ? texts->GetTitle() : empty;
        const std::string& message = texts ? texts->GetText(static_cast<int>(location), rejection) : empty;
        return confirm(title, message, nullptr);
    };
    return std::make_shared<TransferGuard>(std::move(rule), std::move(inner), std::move(onRejection));
}

std::function<void(Scene::Location)> CreateLocationCallback(const std::shared_ptr<ITransfer>& transfer)
{
    return [weak = std::weak_ptr<ITransfer>(transfer)](Scene::Location location)
    {
        if (const std::shared_ptr<ITransfer> locked = weak.lock())
            locked->GoOn(location);
    };
}

std::function<void()> CreateBackCallback(const std::shared_ptr<ITransfer>& transfer)
{
    return [weak = std::weak_ptr<ITransfer>(transfer)]
    {
        if (const std::shared_ptr<ITransfer> locked = weak.lock())
            locked->Back();
    };
}

} // namespace Velmora::FullVersion::TransferContext
