/*
 * Opens the confirmation shown before a saved game is replaced and reports the answer as a bool.
 * Create summarises the game into a GameInfo, LoaderFor makes a loader whose handlers fill the
 * labels from that summary, and the dialog component carries the player's answer to the callback.
 * MakeLoader gives the same loader without a game or dialog.
 */
#include "game/LoadGameScene/ConfirmDialogFactory.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/LoadGameScene/GameStateImportFactory.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Text/Languages.h"
#include "game/Text/TextContext.h"
#include "game/TextBindings/TextReaders.h"

namespace Velmora::LoadGameScene
{

namespace
{

constexpr kiln::Logger logger{"LOADGAME"};

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// The game's own rule, shared with the game-over screen.
std::shared_ptr<const FullVersion::BequestCounter> GameBequest()
{
    return std::make_shared<FullVersion::BequestCounter>(0, 0.25f);
}

// The handlers keep copies of the summary, the formatter and the amount, because they can run
// after this function's arguments are gone: MakeLoader returns a loader bound to a local GameInfo.
void BindLabels(QethGames::KilnStudio::NodeLoader& loader, const GameInfo& info,
                QethGames::Text::Formatter<Coins> coins, const FullVersion::BequestCounter& bequest)
{
    loader.RegisterHandler<kiln::ui::Text>("NameLabel",
                                           [info](kiln::ui::Text* label, std::string_view, std::string_view)
                                           {
                                               KilnStudio::ApplyLanguageFont(label, info.nameLanguage,
                                                                             LanguageFonts);
                                               label->setString(info.name);
                                           });
    // The amount is fixed here, when the loader is bound, not when the label is filled. A game
    // that already has a successor shows 0 whatever its balance.
    const long long amount = info.successorCreated ? 0 : bequest.Count(info.balance);
    loader.RegisterHandler<kiln::ui::Text>(
        "BequestLabel",
        [coins = std::move(coins), amount](kiln::ui::Text* label, std::string_view, std::string_view)
        {
            // Without a text context the formatter is empty, and the label keeps the text it has
            // in the layout.
            if (coins)
                label->setString(coins(Coins(amount)));
        });
}

} // namespace

// A null counter is replaced by the game's own, so bequest_ is never null and LoaderFor can
// dereference it unchecked.
ConfirmDialogFactory::ConfirmDialogFactory(std::shared_ptr<TextContext> text,
                                           std::shared_ptr<Scene::Presenter> presenter, Loader loader,
                                           std::shared_ptr<const FullVersion::BequestCounter> bequest)
    : loader_(std::move(loader)), presenter_(std::move(presenter)), text_(std::move(text)),
      bequest_(bequest != nullptr ? std::move(bequest) : GameBequest()),
      gameInfo_(std::make_shared<GameStateImportFactory>())
{
}

// The binding lambda captures by reference, so it relies on being run before this call returns.
Loader ConfirmDialogFactory::LoaderFor(const GameInfo& info,
                                       Scene::DialogComponentWithResult<bool>* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName,
                                   [&](const Loader& child)
                                   {
                                       BindLabels(*child, info,
                                                  text_ != nullptr ? text_->ResolveCoinsFormatter()
                                                                   : QethGames::Text::Formatter<Coins>(),
                                                  *bequest_);
                                   });
}

Loader ConfirmDialogFactory::MakeLoader() const
{
    // A game named in the texts' language.
    GameInfo info;
    // The other fields stay at their defaults: an empty name and a balance of 0.
    info.nameLanguage = text_ != nullptr ? text_->GetLoadedLanguage() : std::string("en");
    return LoaderFor(info, nullptr);
}

Scene::PresentableNode* ConfirmDialogFactory::Create(const std::shared_ptr<FullVersion::GameState>& game,
                                                     const std::function<void(bool)>& onResult) const
{
    // The reference keeps the dialog alive while the layout is loaded, before the node has it as a
    // component. The dialog must exist first because the loader is bound to it.
    kiln::RefPtr<Scene::DialogComponentWithResult<bool>> dialog(
        Scene::DialogComponentWithResult<bool>::Create(presenter_, std::string(kDialogName)));
    Scene::PresentableNode* node = nullptr;
    if (dialog != nullptr)
        node =
            Scene::LoadDialogLayout(presenter_, LoaderFor(gameInfo_(game), dialog.get()), kLayout, nullptr);
    // Covers both failures, a dialog that was not created and a layout that did not load.
    if (node == nullptr)
    {
        // The caller hears "no" rather than waiting for an answer that never comes.
        logger.warning("the replace-game confirmation {} could not be shown: answered no", kLayout);
        if (onResult)
            onResult(false);
        return nullptr;
    }
    // Set before Show, so that no answer can arrive without a receiver. An end without an answer
    // counts as false.
    dialog->SetResultCallback(
        [onResult](std::optional<bool> answer)
        {
            if (onResult)
                onResult(answer.value_or(false));
        });
    node->addComponent(dialog.get());
    dialog->Show();
    return node;
}

} // namespace Velmora::LoadGameScene
