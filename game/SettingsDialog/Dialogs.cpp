/*
 * Builds the settings dialog and the language dialog from their layouts and connects the named
 * nodes to the services of the context. The factory binds handlers by node name on its own loader
 * when it is constructed, and on a per-dialog loader when a caller brings another one. Present
 * then creates the dialog component, loads the layout, attaches the components, shows the dialog
 * and runs the load pass. The two menu components fill in their parts in OnLoad: one lists the
 * languages, the other offers to leave the current play-through after a confirmation.
 */
#include "game/SettingsDialog/Dialogs.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Text/Format.h"
#include "game/FullVersion/MenuControllerComponent.h"
#include "game/Game/BundleVersion.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/Creation.h"
#include "game/LoadGameScene/ConfirmDialogFactory.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/ISoundSettings.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/TextBindings/TextReaders.h"
#include "game/Vibration/Vibration.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::SettingsDialog
{

namespace
{

constexpr kiln::Logger logger{"SETTINGS"};

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;
using QethGames::KilnStudio::AnimatedSelectableButton;

// A selectable button that shows a switch and hands every toggle to it.
void BindSwitch(QethGames::KilnStudio::NodeLoader& loader, std::string_view name,
                std::function<bool()> isEnabled, std::function<void(bool)> setEnabled)
{
    loader.RegisterHandler<AnimatedSelectableButton>(
        name,
        [isEnabled = std::move(isEnabled), setEnabled = std::move(setEnabled)](
            AnimatedSelectableButton* button, std::string_view, std::string_view)
        {
            // The state is shown before the change handler is set, so displaying the initial value
            // does not write it back to the switch. It is read when the button is loaded, so each
            // new dialog shows the current setting.
            button->SetSelected(isEnabled(), 0, true);
            button->SetOnChanged(setEnabled);
        });
}

std::string VersionLine(const std::shared_ptr<TextContext>& text)
{
    // The key doubles as the fallback pattern: without a localization, or without an entry for it,
    // the text "VersionLabelFormat" itself is formatted.
    std::string pattern = "VersionLabelFormat";
    if (text != nullptr && text->GetLocalization() != nullptr)
        if (const std::optional<std::string_view> found = text->GetLocalization()->Find(pattern))
            pattern = std::string(*found);
    return QethGames::Text::Format::Parsed(pattern).Print(GetBundleVersion());
}

void Click(QethGames::KilnStudio::NodeLoader& loader, std::string_view name, std::function<void()> action)
{
    // The loader may run this handler for several widgets, so each click listener gets its own
    // copy of the action and does not depend on the handler afterwards.
    loader.RegisterHandler<kiln::ui::Widget>(
        name, [action = std::move(action)](kiln::ui::Widget* widget, std::string_view, std::string_view)
        { widget->addClickEventListener([action](kiln::Ref*) { action(); }); });
}

std::string Localized(const std::shared_ptr<TextContext>& text, std::string_view key)
{
    const std::optional<std::string_view> found = text != nullptr && text->GetLocalization() != nullptr
                                                      ? text->GetLocalization()->Find(key)
                                                      : std::nullopt;
    // The found view is copied into a string before it is returned, so the result does not depend
    // on the localization's storage. A key without an entry comes back as the text, which makes a
    // missing translation visible on screen.
    return std::string(found.value_or(key));
}

// Tells the player that no mail program (or no browser) took the support link, and where to write.
void ShowSupportUnopened(const std::shared_ptr<Context>& context, const std::string& url)
{
    const SceneContext::InfoDialogFactory* dialog =
        context != nullptr && context->sceneContext != nullptr && context->sceneContext->infoDialogFactory
            ? &context->sceneContext->infoDialogFactory
            : nullptr;
    // Past this check the context and its scene context are known to be non-null, because dialog
    // is only set when both are; the lines below rely on that.
    KILN_CHECK_RETURN(dialog != nullptr, , logger, "no dialog can tell the player the support link failed");
    // The scheme of the link picks the message: a "mailto" link gives "SettingsSupportNoMail", any
    // other gives "SettingsSupportNoPage". The address is then printed into the chosen pattern.
    const std::string pattern = Localized(
        context->textContext, HasScheme(url, {"mailto"}) ? "SettingsSupportNoMail" : "SettingsSupportNoPage");
    (void)(*dialog)(Localized(context->textContext, "SettingsSupport"),
                    QethGames::Text::Format::Parsed(pattern).Print(SupportAddress(url)), {});
}

// The constructor calls this on its context_ member, since the parameter has been moved from;
// context_ must therefore be declared before presenter_. The result may be null.
std::shared_ptr<Scene::Presenter> PresenterOf(const std::shared_ptr<Context>& context)
{
    return context != nullptr && context->sceneContext != nullptr ? context->sceneContext->presenter
                                                                  : nullptr;
}

// Hides a section of a panel and takes its height out of the panel: what stands above it moves down as
// much as the panel shrinks, so no empty band is left where it was.
void FoldAway(kiln::Node& section)
{
    section.setVisible(false);
    kiln::Node* panel = section.getParent();
    if (panel == nullptr)
        return;
    const float height = section.getContentSize().height;
    // The upper edge is taken before anything moves and decides which siblings shift. With a
    // section 40 high whose top is at 140, in a panel 300 high, a sibling at 150 moves to 110, one
    // at 60 stays, and the panel becomes 260 high.
    const float top = section.getBoundingBox().getMaxY();
    for (kiln::Node* child : panel->getChildren())
        if (child != &section && child->getPositionY() >= top)
            child->setPositionY(child->getPositionY() - height);
    // Only the height shrinks. Calling this twice for the same section would take the height out
    // twice, as nothing here checks whether it is already hidden.
    const kiln::Size size = panel->getContentSize();
    panel->setContentSize(kiln::Size(size.width, size.height - height));
}

} // namespace

// ---- Factory --------------------------------------------------------------------------------------------

SettingsDialogs::SettingsDialogs(std::shared_ptr<Context> context, const Loader& loader,
                                 Support::DeviceSource device, Support::Opener opener)
    : context_(std::move(context)),
      loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(PresenterOf(context_)), device_(std::move(device)), opener_(std::move(opener))
{
    // The handlers go on the factory's own loader, which is copied from the given one or starts
    // empty, so the caller's loader gets no settings handlers.
    BindNodeLoader(loader_);
}

void SettingsDialogs::BindNodeLoader(const Loader& loader)
{
    // Without a context no handler is registered at all. This also means that the language
    // component created below always receives a non-null context.
    if (loader == nullptr || context_ == nullptr)
        return;
    const std::shared_ptr<ISoundSettings> sounds = context_->soundSettings;
    // Kind 0 is sound and kind 1 is music in ISoundSettings. Both lambdas hold the settings by
    // shared pointer; if there are none, the button shows as off and its toggles are dropped.
    for (const auto& [name, kind] : {std::pair<std::string_view, int>{"SoundButton", 0}, {"MusicButton", 1}})
        BindSwitch(
            *loader, name, [sounds, kind = kind] { return sounds != nullptr && sounds->IsEnabled(kind); },
            [sounds, kind = kind](bool enabled)
            {
                if (sounds != nullptr)
                    sounds->SetEnabled(kind, enabled);
            });
    const std::shared_ptr<Vibration::IVibration> vibration = context_->vibrationSettings;
    BindSwitch(
        *loader, "VibroButton", [vibration] { return vibration != nullptr && vibration->IsEnabled(); },
        [vibration](bool enabled)
        {
            if (vibration != nullptr)
                vibration->SetEnabled(enabled);
        });

    // Each call makes its own Support object, with copies of the device source and the opener. The
    // click handler shares ownership, so the object lives as long as a button or a loader holds
    // that handler.
    auto support =
        std::make_shared<Support>(platform::foundation::mainBundleInfoValue("SupportUrl"), device_, opener_,
                                  [weak = std::weak_ptr<Context>(context_)](const std::string& url)
                                  {
                                      // The outcome may come once the settings are gone.
                                      if (const std::shared_ptr<Context> context = weak.lock())
                                          ShowSupportUnopened(context, url);
                                  });
    Click(*loader, "SupportButton", [support] { support->Open(); });

    // The line is formatted once, at binding, and captured by value: labels loaded later through
    // this loader get the text that was current then.
    loader->RegisterHandler<kiln::ui::Text>(
        "VersionLabel",
        [line = VersionLine(context_->textContext)](kiln::ui::Text* label, std::string_view, std::string_view)
        { label->setString(line); });
    // The language dialog is built on loader_, even when this button was bound on another loader,
    // so it is loader_ that the weak pointer watches.
    Click(*loader, "LanguageButton",
          [weak = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(loader_), this]
          {
              // The factory outlives its dialogs' buttons only while its own loader lives.
              if (weak.lock() != nullptr)
                  (void)CreateLanguageDialog();
          });
    loader->RegisterHandler("LanguageComponent",
                            [context = context_](kiln::Node* node, std::string_view, std::string_view)
                            {
                                // A null component means it could not be created; the node then
                                // stays in the layout without a language menu.
                                if (LanguageComponent* component = LanguageComponent::Create(context))
                                    (void)node->addComponent(component);
                            });
}

Loader SettingsDialogs::MakeLoader(Scene::DialogComponent* dialog) const
{
    // Layers a loader for this one dialog over the factory's own, through which the handlers bound
    // in the constructor are reached.
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

Scene::PresentableNode* SettingsDialogs::Create()
{
    return Present(loader_, false);
}

void SettingsDialogs::Create(const Loader& loader)
{
    (void)CreateWith(loader);
}

Scene::PresentableNode* SettingsDialogs::CreateWith(const Loader& loader)
{
    // A foreign loader does not have the settings handlers, so Present must bind them; loader_ got
    // them in the constructor and must not be bound again.
    return loader != nullptr ? Present(loader, true) : Create();
}

Scene::PresentableNode* SettingsDialogs::Present(const Loader& parent, bool bind)
{
    // The component comes before the layout because the dialog's loader is made with it. The
    // RefPtr holds it until the node takes it over, and releases it on the early return if the
    // layout fails to load.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the settings dialog could not be made");
    auto confirm = std::make_shared<LoadGameScene::ConfirmDialogFactory>(
        context_ != nullptr ? context_->textContext : nullptr, presenter_, parent);
    // The menu is optional: when it cannot be created, the dialog is still shown, only without the
    // character functions.
    kiln::RefPtr<CharacterMenuComponent> menu(CharacterMenuComponent::Create(
        context_, CharacterMenuComponent::ConfirmDialogFactory(confirm), presenter_));
    Scene::PresentableNode* node =
        Scene::LoadDialogLayout(presenter_,
                                Scene::MakeDialogLoader(parent, dialog.get(), presenter_, kDialogName,
                                                        [&](const Loader& child)
                                                        {
                                                            // Binding happens on the dialog's own child loader,
                                                            // so the handlers do not end up on the caller's
                                                            // loader and do not pile up there with each opening.
                                                            if (bind)
                                                                BindNodeLoader(child);
                                                        }),
                                kLayout, nullptr);
    KILN_CHECK_RETURN(node != nullptr, nullptr, logger, "the settings dialog {} could not be loaded",
                      kLayout);
    (void)node->addComponent(dialog.get());
    if (menu != nullptr)
        (void)node->addComponent(menu.get());
    dialog->Show();
    // The load pass comes last, when both components are attached to the node and the dialog has
    // been shown.
    QethGames::Kiln::RunLoadPass(node);
    return node;
}

Scene::PresentableNode* SettingsDialogs::CreateLanguageDialog()
{
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kLanguageDialogName)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the language dialog could not be made");
    // No binding step is needed here: the "LanguageComponent" handler was registered on loader_ at
    // construction, and it adds the language menu while this layout loads.
    Scene::PresentableNode* node =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kLanguageLayout, nullptr);
    KILN_CHECK_RETURN(node != nullptr, nullptr, logger, "the language dialog {} could not be loaded",
                      kLanguageLayout);
    (void)node->addComponent(dialog.get());
    dialog->Show();
    QethGames::Kiln::RunLoadPass(node);
    return node;
}

// ---- Language menu --------------------------------------------------------------------------------------

LanguageComponent* LanguageComponent::Create(std::shared_ptr<Context> context)
{
    // A failed allocation gives null instead of an exception, and callers check the result for
    // null.
    return Kiln::Initialized(new (std::nothrow) LanguageComponent(std::move(context)));
}

LanguageComponent::LanguageComponent(std::shared_ptr<Context> context) : context_(std::move(context)) {}

// Fills the dialog in a fixed order: the selection handler, the labels, the current choice, then
// the layout. Button i stands for language i of GetSupportedLanguages, so the order of the buttons
// in the layout must follow that list.
void LanguageComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    buttonsGroup_ = QethGames::Kiln::GetComponent<Kiln::ButtonsGroupComponent>(
        QethGames::Kiln::FindNode(owner, "ButtonsPanel"));
    if (buttonsGroup_ == nullptr)
        logger.warning("the language dialog has no \"ButtonsPanel\" group: no language can be picked");
    else
        buttonsGroup_->AddSelectionHandler(
            [this](int index, bool selected)
            {
                // The group also reports buttons that lose the selection; only the newly selected
                // one may change the language.
                if (selected)
                    SelectLanguage(index);
            });
    const std::vector<std::string> languages = GetSupportedLanguages();
    std::vector<kiln::Node*> buttons;
    QethGames::Kiln::FindNodes(owner, "SupportButton", buttons);
    const std::shared_ptr<TextContext>& text = context_->textContext;
    const Text::TextDictionary names = text != nullptr && text->GetLocalization() != nullptr
                                           ? text->GetLocalization()->GetMap("Languages")
                                           : Text::TextDictionary();
    // The shorter list ends the pairing: with five buttons and three languages, the first three
    // buttons are labelled and the other two keep their layout text. A button without a "Label" is
    // skipped but still uses up its index, so the later pairs stay aligned.
    for (std::size_t i = 0; i < buttons.size() && i < languages.size(); ++i)
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(buttons[i], "Label"));
        if (label == nullptr)
            continue;
        // The font is chosen by the language the button names, not by the current one, because
        // each label may need different glyphs.
        KilnStudio::ApplyLanguageFont(label, languages[i], LanguageFonts);
        const auto found = names.find(languages[i]);
        label->setString(found != names.end() ? std::string(found->second) : std::string());
    }
    // Index 0 is the fallback: if there is no text context, or its language is not in the list,
    // the first button is selected.
    int current = 0;
    if (text != nullptr)
        for (std::size_t i = 0; i < languages.size(); ++i)
            if (languages[i] == text->GetLanguage())
                current = static_cast<int>(i);
    if (buttonsGroup_ != nullptr)
        buttonsGroup_->Select(current, true, false);
    // The label texts were just replaced, so the layout is run after them.
    QethGames::Kiln::RunLayoutPass(owner);
}

void LanguageComponent::SelectLanguage(int index)
{
    const std::vector<std::string> languages = GetSupportedLanguages();
    // The negative case is tested before the cast, as -1 would become a huge unsigned number. An
    // index beyond the list, from a layout with more buttons than languages, is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= languages.size() || context_->textContext == nullptr)
        return;
    // Only the text context changes here. The choice reaches the application state when
    // Context::SaveState runs at the next save.
    context_->textContext->SetLanguage(languages[static_cast<std::size_t>(index)]);
}

// ---- Character menu -------------------------------------------------------------------------------------

CharacterMenuComponent* CharacterMenuComponent::Create(std::shared_ptr<Context> context,
                                                       ConfirmDialogFactory confirmDialogFactory,
                                                       std::shared_ptr<Scene::Presenter> presenter)
{
    return Kiln::Initialized(new (std::nothrow) CharacterMenuComponent(
        std::move(context), std::move(confirmDialogFactory), std::move(presenter)));
}

CharacterMenuComponent::CharacterMenuComponent(std::shared_ptr<Context> context,
                                               ConfirmDialogFactory confirmDialogFactory,
                                               std::shared_ptr<Scene::Presenter> presenter)
    : context_(std::move(context)), confirmDialogFactory_(std::move(confirmDialogFactory)),
      presenter_(std::move(presenter))
{
}

void CharacterMenuComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    kiln::Node* create = QethGames::Kiln::FindNode(owner, "CharacterCreateBtn");
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(create))
        button->addClickEventListener(
            [weak = std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle>(
                 QethGames::Kiln::GetWeakReference(owner)),
             this](kiln::Ref*)
            {
                // The component lives on the dialog's root as long as its weak reference does.
                if (!weak.expired())
                    Create();
            });
    // The delete button is hidden at every load, whether or not a game is open.
    if (kiln::Node* remove = QethGames::Kiln::FindNode(owner, "CharacterDeleteBtn"))
        remove->setVisible(false);
    const bool inGame = context_->menuController != nullptr && context_->menuController->HasGame();
    // With no game open there is nothing to leave, so the button's parent, the whole section, is
    // folded out of the panel. This is decided once per load.
    if (!inGame && create != nullptr && create->getParent() != nullptr)
        FoldAway(*create->getParent());
    // Runs after the fold, so that the layout works with the panel's reduced height.
    QethGames::Kiln::RunLayoutPass(owner);
}

// Asks for confirmation and, once accepted, closes the dialogs and leaves the game. The callback
// holds its own copies of the presenter and the context instead of this, so it does not need the
// component to be alive when the answer comes.
void CharacterMenuComponent::Create()
{
    if (context_->menuController == nullptr || !confirmDialogFactory_)
        return;
    (void)confirmDialogFactory_(context_->menuController->GetGame(),
                                [presenter = presenter_, context = context_](bool accepted)
                                {
                                    if (!accepted)
                                        return;
                                    // The dialogs close before the leaving is requested: without a
                                    // scheduler LeaveGameLater acts at once, and the reverse order
                                    // would then take the game down with the dialogs still open.
                                    if (presenter != nullptr)
                                        presenter->CloseAll();
                                    if (context != nullptr)
                                        context->LeaveGameLater();
                                });
}

} // namespace Velmora::SettingsDialog
