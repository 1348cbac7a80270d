/*
 * Connects the message screen to the game: it answers the screen's questions about portrait, items
 * and life time, adds a video button and a month label to the alert dialog, and words the purchase
 * question for the confirmation dialog. The video button leads back into the first part, since a
 * finished video adds life months through the context before the dialog moves on.
 */
#include "game/MessageScene/MessageSceneContext.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/IBalance.h"
#include "game/Game/LifeTime.h"
#include "game/Settings/Library.h"
#include "game/Text/TextContext.h"

namespace Velmora::FullVersion
{

// The portrait and the life time may be null; the methods that use them test for it.
MessageSceneContext::MessageSceneContext(std::shared_ptr<PortraitValue> portrait,
                                         std::shared_ptr<const Settings::Library> library,
                                         std::shared_ptr<SharedResources> resources,
                                         std::shared_ptr<Game::LifeTime> lifeTime)
    : portrait_(std::move(portrait)), library_(std::move(library), "MessageScene", "item library"),
      resources_(std::move(resources)), lifeTime_(std::move(lifeTime))
{
}

QethGames::Utils::Value<Portrait> MessageSceneContext::GetPortrait()
{
    // Without a portrait source the screen gets a default portrait, so callers can read the value
    // without a test.
    if (!portrait_)
        return Portrait{};
    return QethGames::Utils::Value<Portrait>(portrait_);
}

std::optional<ItemCategory> MessageSceneContext::GetCategory(std::string_view item)
{
    // The length is tested first, which keeps item[3] in range. "Job1" passes; "Job0" and "Job10"
    // do not and are looked up in the library like other items.
    if (item.size() == 4 && item.substr(0, 3) == "Job" && item[3] >= '1' && item[3] <= '9')
        return ItemCategory::Job;
    return library_->GetCategory(item);
}

void MessageSceneContext::AddLifeMonths(int months)
{
    // Without a life time the months are dropped silently.
    if (lifeTime_)
        lifeTime_->AddLifeMonth(months);
}

// ---- Alert dialog ---------------------------------------------------------------------------------------

CustomAlertDialogFactory::CustomAlertDialogFactory(
    std::shared_ptr<MessageScene::Context> context, std::shared_ptr<TextContext> text,
    MessageScene::TransferFunction transfer, std::shared_ptr<Scene::Presenter> presenter,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::weak_ptr<AdsContext> ads)
    : AlertDialogFactory(std::move(context), std::move(text), std::move(transfer), std::move(presenter),
                         loader),
      ads_(std::move(ads))
{
}

// Runs for each loader the base factory prepares, so the handlers can capture the dialog of that
// one showing. A loader from MakeLoader has a null dialog: its video button gets no listener, but
// its month label is still filled.
void CustomAlertDialogFactory::BindNodeLoader(
    const std::shared_ptr<MessageScene::Context>& context, const std::shared_ptr<TextContext>& text,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
    MessageScene::AlertDialogComponent* dialog) const
{
    if (loader == nullptr)
        return;
    loader->RegisterHandler<kiln::ui::Widget>(
        "DeathVideoButton",
        [ads = ads_, context, dialog](kiln::ui::Widget* button, std::string_view, std::string_view)
        {
            // Tested while the layout loads: with no ads or no dialog, the button is left without
            // an action.
            if (ads.expired() || dialog == nullptr)
                return;
            // The video ends later: the action finds the dialog through the button, which goes with it.
            button->addClickEventListener(
                [ads, context, dialog,
                 alive = std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle>(
                     QethGames::Kiln::GetWeakReference(button))](kiln::Ref*)
                {
                    // The ads may have gone between loading and the click, so they are locked
                    // again here. The shared pointer then keeps them alive during the call.
                    const std::shared_ptr<AdsContext> locked = ads.lock();
                    if (locked == nullptr)
                        return;
                    locked->ActionActivateAds(kDeathVideoPlacement,
                                              [context, dialog, alive]
                                              {
                                                  if (alive.expired())
                                                      return;
                                                  // The months are added before Close, which brings
                                                  // the next queued message or ends the dialog.
                                                  if (context != nullptr)
                                                      context->AddLifeMonths(kDeathVideoMonths);
                                                  dialog->Close();
                                              });
                });
        });
    // The plural formatter is resolved once, when the handler is registered. Without texts it is
    // empty, and the label keeps what the layout gave it.
    loader->RegisterHandler<kiln::ui::Text>(
        "SixMonthLabel",
        [months = text != nullptr ? text->ResolvePluralNounFormatter(text->GetMonthsNoun())
                                  : QethGames::Text::Formatter<int>()](kiln::ui::Text* label,
                                                                       std::string_view, std::string_view)
        {
            if (months)
                label->setString(months(kDeathVideoMonths));
        });
}

// ---- Purchase question ----------------------------------------------------------------------------------

BalanceAlertFactory::BalanceAlertFactory(std::shared_ptr<const MessageScene::ConfirmDialogFactory> dialogs,
                                         std::shared_ptr<const TextContext> text)
    : dialogs_(std::move(dialogs), "MessageScene", "confirmation dialog"),
      text_(std::move(text), "MessageScene", "texts")
{
}

// Uses the message constructor without an item, so the item is the default one of kKind.
MessageScene::Message BalanceAlertFactory::Compose() const
{
    const std::shared_ptr<const Text::AlertComposer>& composer = text_->GetAlertComposer();
    // Missing texts do not stop the question: the message has an empty title and text, the panel
    // hides its title, and the player can still answer.
    if (composer == nullptr)
    {
        kiln::log("BalanceAlertFactory: no texts are loaded; the question shows none");
        return MessageScene::Message({}, {}, kKind);
    }
    const Text::AlertText alert = composer->GetBalanceAlert();
    return MessageScene::Message(alert.Title, alert.Text, kKind);
}

// The name argument is ignored, as the question is the same for every purchase. It is composed
// anew on each call, so it uses the texts loaded at that moment. If the layout cannot be loaded,
// onAnswer gets false at once and the result is null.
Scene::PresentableNode* BalanceAlertFactory::Create(std::string_view,
                                                    const std::function<void(bool)>& onAnswer) const
{
    return dialogs_->Create(Compose(), onAnswer);
}

} // namespace Velmora::FullVersion
