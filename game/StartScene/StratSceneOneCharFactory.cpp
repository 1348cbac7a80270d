/*
 * Loads the start layout, ties its two buttons to the delegate, fills in the last game's portrait
 * and then hands the consent step a callback that enables the buttons. That callback may run
 * before Create returns or long afterwards, when the screen may be gone, so it reaches the buttons
 * through weak handles. Parts the layout lacks are skipped; only a failed load gives null.
 */
#include "game/StartScene/StratSceneOneCharFactory.h"

#include <string_view>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Character/CharacterComponent.h"
#include "game/GDPR_IDFA/Context.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/LoadGameScene/Game.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr kiln::Logger logger{"STARTSCENE"};
constexpr std::string_view kFeature = "start screen";

using QethGames::Kiln::Find;

// The screen's nodes do not keep the delegate alive: the delegate owns what shows them.
void OnClick(kiln::ui::Widget* button, const std::shared_ptr<StratSceneOneCharFactory::IDelegate>& delegate,
             void (StratSceneOneCharFactory::IDelegate::*action)())
{
    button->addClickEventListener(
        [weak = std::weak_ptr<StratSceneOneCharFactory::IDelegate>(delegate), action](kiln::Ref*)
        {
            // The lock also keeps the delegate alive until the action returns, even if the action
            // drops its last other owner. Once the delegate is gone a click does nothing.
            if (auto locked = weak.lock())
                (locked.get()->*action)();
        });
}

// A button of the screen, reached only while its node still exists.
struct Held
{
    kiln::ui::Widget* widget = nullptr;
    // The raw pointer alone cannot show that its node was destroyed; Get tests this handle before
    // giving the pointer out.
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive;

    explicit Held(kiln::ui::Widget* button)
        : widget(button), alive(button != nullptr ? QethGames::Kiln::GetWeakReference(button) : nullptr)
    {
    }

    kiln::ui::Widget* Get() const { return widget != nullptr && !alive.expired() ? widget : nullptr; }
};

} // namespace

StratSceneOneCharFactory::StratSceneOneCharFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                                                   std::shared_ptr<IDelegate> delegate,
                                                   std::shared_ptr<GDPR_IDFA::Context> consent,
                                                   std::shared_ptr<const GamePreviewComposer> composer,
                                                   std::string layoutPath)
    : loader_(std::move(loader), kFeature, "loader"), consent_(std::move(consent), kFeature, "consent step"),
      delegate_(std::move(delegate), kFeature, "delegate"),
      composer_(std::move(composer), kFeature, "game preview"), layoutPath_(std::move(layoutPath))
{
}

kiln::Node* StratSceneOneCharFactory::Create(const kiln::Vec2& size) const
{
    kiln::Node* root = loader_->Create(layoutPath_, size);
    if (root == nullptr)
    {
        logger.warning("the start screen \"{}\" could not be loaded", layoutPath_);
        return nullptr;
    }

    kiln::ui::Widget* newGame = Find<kiln::ui::Widget>(root, "NewGameButton");
    if (newGame != nullptr)
        OnClick(newGame, delegate_.Get(), &IDelegate::StartNewGame);
    kiln::ui::Widget* continueGame = Find<kiln::ui::Widget>(root, "ContinueButton");
    if (continueGame != nullptr)
    {
        OnClick(continueGame, delegate_.Get(), &IDelegate::ContinueGame);
        continueGame->setVisible(true);
    }

    if (CharacterComponent* character = CharacterComponent::Find(root, "YesCharacter"))
    {
        kiln::Node* placeholder = QethGames::Kiln::FindNode(root, "NoCharacter");
        // No game saved, no portrait.
        const std::shared_ptr<GameState> last = delegate_->GetLastGame();
        // A null entry is handled the same whether there is no saved game or the composer gave
        // none: the placeholder shows and the character hides.
        const std::shared_ptr<LoadGameScene::Game> entry =
            last != nullptr ? composer_->ComposeGameEntry(*last) : nullptr;
        if (entry != nullptr)
            character->SetPortrait(entry->portrait);
        if (placeholder != nullptr)
            placeholder->setVisible(entry == nullptr);
        if (kiln::Node* owner = character->getOwner())
            owner->setVisible(entry != nullptr);
    }

    // Must come before the consent check, which can run its callback at once. Disabling afterwards
    // would undo that and leave both buttons dead.
    if (continueGame != nullptr)
        continueGame->setEnabled(false);
    if (newGame != nullptr)
        newGame->setEnabled(false);

    consent_->Check(
        [delegate = delegate_.Get(), newButton = Held(newGame), continueButton = Held(continueGame)]
        {
            // HasGame is asked when consent finishes, not when the screen is built. Without a
            // saved game the continue button stays visible but disabled.
            if (kiln::ui::Widget* button = continueButton.Get())
                button->setEnabled(delegate->HasGame());
            if (kiln::ui::Widget* button = newButton.Get())
                button->setEnabled(true);
        });
    return root;
}

} // namespace Velmora::FullVersion
