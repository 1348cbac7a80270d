#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Utils/Factory.h"
#include "game/LoadGameScene/GameInfo.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{
class TextContext;
}

namespace Velmora::FullVersion
{
class BequestCounter;
class GameState;
} // namespace Velmora::FullVersion

namespace Velmora::Scene
{
class DialogComponent;
template <class T> class DialogComponentWithResult;
class Presenter;
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::LoadGameScene
{

// The confirmation asked before a new game replaces the saved one: the saved character's "NameLabel" (in
// the font of the name's language), the "BequestLabel" with the bequest the game leaves (the same count
// as its game-over screen), "AcceptButton", "CancelButton" and "CloseButton". Main thread only.
class ConfirmDialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/LoadGameScene/ConfirmDialog.ksb";
    static constexpr std::string_view kDialogName = "LoadGameDialog";

    // The bequest counter defaults to the game's own: a quarter of the balance, at least 0.
    ConfirmDialogFactory(std::shared_ptr<TextContext> text, std::shared_ptr<Scene::Presenter> presenter,
                         std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                         std::shared_ptr<const FullVersion::BequestCounter> bequest = nullptr);

    // Shows the dialog for the game. The callback gets true once when the player accepts and false once
    // when the dialog ends any other way; it also gets false at once when the layout cannot be loaded,
    // and then null is returned and nothing is shown.
    Scene::PresentableNode* Create(const std::shared_ptr<FullVersion::GameState>& game,
                                   const std::function<void(bool)>& onResult) const;
    // The loader each confirmation opens with, bound for an empty game and a dialog never shown.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    LoaderFor(const GameInfo& info, Scene::DialogComponentWithResult<bool>* dialog) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<const FullVersion::BequestCounter> bequest_;
    QethGames::Utils::Factory<GameInfo, const std::shared_ptr<FullVersion::GameState>&> gameInfo_;
};

} // namespace Velmora::LoadGameScene
