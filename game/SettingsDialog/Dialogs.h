#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/SettingsDialog/DialogFactory.h"
#include "game/SettingsDialog/Support.h"

namespace Velmora::FullVersion
{
class GameState;
}

namespace Velmora::Kiln
{
class ButtonsGroupComponent;
}

namespace Velmora::Scene
{
class DialogComponent;
class Presenter;
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::SettingsDialog
{

class Context;

// The settings dialog ("Scenes/SettingsDialog/Dialog.ksb") and its language dialog
// ("Scenes/SettingsDialog/LanguageDialog.ksb"). The factory's own loader is a child of the one it is
// built with and is bound once, so the start screen's dialog shows the version line in the language of
// the start; a play-through's loader is bound again on every opening. Main thread only.
class SettingsDialogs : public DialogFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/SettingsDialog/Dialog.ksb";
    static constexpr std::string_view kLanguageLayout = "Scenes/SettingsDialog/LanguageDialog.ksb";
    static constexpr std::string_view kDialogName = "SettingsDialog";
    static constexpr std::string_view kLanguageDialogName = "CreateLanguageDialog";

    SettingsDialogs(std::shared_ptr<Context> context,
                    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                    Support::DeviceSource device = nullptr, Support::Opener opener = nullptr);

    // "SoundButton", "MusicButton", "VibroButton", "SupportButton", "VersionLabel", "LanguageButton" and
    // "LanguageComponent" on the loader.
    void BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The start screen's dialog on the factory's own loader; null (logged) when its layout cannot load.
    Scene::PresentableNode* Create();
    // A play-through's dialog on a child of its loader; an empty loader gives the start screen's.
    void Create(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader) override;
    Scene::PresentableNode* CreateWith(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    Scene::PresentableNode* CreateLanguageDialog();

    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetNodeLoader() const { return loader_; }
    // The loader the start screen's dialogs open with: a child of the factory's own, with the dialog's
    // "CloseButton" (for a dialog never shown when none is given).
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    MakeLoader(Scene::DialogComponent* dialog = nullptr) const;

private:
    Scene::PresentableNode* Present(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& parent,
                                    bool bind);

    std::shared_ptr<Context> context_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Scene::Presenter> presenter_;
    Support::DeviceSource device_;
    Support::Opener opener_;
};

// Labels the language dialog's "SupportButton"s with the names of the supported languages in their own
// fonts, marks the current one and switches the text language when another is picked.
class LanguageComponent : public QethGames::Kiln::Component<LanguageComponent>,
                          public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails or the context is empty.
    [[nodiscard]] static LanguageComponent* Create(std::shared_ptr<Context> context);

    bool init() override { return context_ != nullptr; }
    void OnLoad() override;
    // An index outside the supported list is ignored.
    void SelectLanguage(int index);

private:
    explicit LanguageComponent(std::shared_ptr<Context> context);

    std::shared_ptr<Context> context_;
    Kiln::ButtonsGroupComponent* buttonsGroup_ = nullptr;
};

// Shows the settings dialog's character section ("CharacterCreateBtn" in it) only in a play-through; the
// create button leaves the play-through for the start screen once the player confirms. The delete button
// is always hidden.
class CharacterMenuComponent : public QethGames::Kiln::Component<CharacterMenuComponent>,
                               public QethGames::Kiln::ILoadable
{
public:
    using ConfirmDialogFactory =
        QethGames::Utils::Factory<Scene::PresentableNode*, const std::shared_ptr<FullVersion::GameState>&,
                                  const std::function<void(bool)>&>;

    [[nodiscard]] static CharacterMenuComponent* Create(std::shared_ptr<Context> context,
                                                        ConfirmDialogFactory confirmDialogFactory,
                                                        std::shared_ptr<Scene::Presenter> presenter);

    bool init() override { return context_ != nullptr; }
    void OnLoad() override;
    void Create();

private:
    CharacterMenuComponent(std::shared_ptr<Context> context, ConfirmDialogFactory confirmDialogFactory,
                           std::shared_ptr<Scene::Presenter> presenter);

    std::shared_ptr<Context> context_;
    ConfirmDialogFactory confirmDialogFactory_;
    std::shared_ptr<Scene::Presenter> presenter_;
};

} // namespace Velmora::SettingsDialog
