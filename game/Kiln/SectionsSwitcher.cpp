/*
 * Connects a row of tab buttons to the code that reacts to a change of section. The buttons ask
 * CanSwitch through one callback and report a selection to Switch through another; Switch records
 * the section and runs the handlers in turn. The title and sound components add such handlers in
 * their own OnLoad. Handlers cannot be removed, so they hold a weak token or copies of what they
 * need, not the bare component.
 */
#include "game/Kiln/SectionsSwitcher.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{
namespace
{

ISectionButtons* FindSectionButtons(kiln::Node* owner)
{
    kiln::Node* panel = QethGames::Kiln::FindNode(owner, "ButtonsPanel");
    if (panel == nullptr)
        return nullptr;
    return dynamic_cast<ISectionButtons*>(panel->getComponent(kButtonsGroupComponentName));
}

} // namespace

// ---- Switcher -------------------------------------------------------------------------------------------

SectionsSwitcherComponent* SectionsSwitcherComponent::Create(std::optional<int> initialSection)
{
    return Initialized(new (std::nothrow) SectionsSwitcherComponent(initialSection));
}

SectionsSwitcherComponent::~SectionsSwitcherComponent() = default;

void SectionsSwitcherComponent::OnLoad()
{
    buttons_ = FindSectionButtons(getOwner());
    KILN_CHECK_RETURN(buttons_ != nullptr, ,
                      "TOOLKIT: sections switcher of \"{}\" has no buttons \"ButtonsPanel\"",
                      getOwner()->getName());
    // The initial section is selected before the two callbacks are set, so they take no part in
    // it. current_ is then read back from the buttons and replaces the constructor's value.
    if (initial_)
        buttons_->Select(*initial_, true, false);
    current_ = buttons_->GetSelected();
    // The token expires with the switcher; from then on the first callback refuses selections and
    // the second does nothing. buttons is captured to serve as the sender.
    const std::weak_ptr<SectionsSwitcherComponent*> self = self_;
    ISectionButtons* buttons = buttons_;
    buttons_->SetCanSelect(
        [self, buttons](int index, bool selected)
        {
            const auto alive = self.lock();
            // The current tab cannot be deselected by tapping it.
            return alive != nullptr && selected && (*alive)->CanSwitch(buttons, index);
        });
    buttons_->AddSelectionHandler(
        [self, buttons](int index, bool selected)
        {
            if (const auto alive = self.lock(); alive != nullptr && selected)
                (*alive)->Switch(buttons, index);
        });
}

bool SectionsSwitcherComponent::CanSwitch(const void*, int)
{
    // Allows every section unless a subclass overrides it. Switch does not ask, so a direct call
    // to Switch is not filtered.
    return true;
}

void SectionsSwitcherComponent::Switch(const void* sender, int index)
{
    const kiln::RefPtr<SectionsSwitcherComponent> keep(this);
    // Set first, so a handler that reads GetCurrentSection sees the new section. The sender test
    // compares addresses, so the buttons must be passed as their ISectionButtons pointer.
    current_ = index;
    if (buttons_ != nullptr && sender != buttons_)
        buttons_->Select(index, true, false);
    // Handlers added meanwhile hear the next switch.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // A copy, because a handler that adds another can make the vector reallocate while it is
        // still running.
        const SwitchHandler handler = handlers_[i];
        if (handler)
            handler(index);
    }
}

void SectionsSwitcherComponent::AddSwitchHandler(SwitchHandler handler)
{
    handlers_.push_back(std::move(handler));
}

// ---- Title ----------------------------------------------------------------------------------------------

SectionTitleComponent* SectionTitleComponent::Create(TitleFunction title)
{
    return Initialized(new (std::nothrow) SectionTitleComponent(std::move(title)));
}

void SectionTitleComponent::OnLoad()
{
    auto* switcher = QethGames::Kiln::GetComponent<SectionsSwitcherComponent>(getOwner());
    titleNode_ = kiln::RefPtr<kiln::ui::Text>(
        dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(getOwner(), "SectionTitle")));
    if (switcher == nullptr || titleNode_ == nullptr)
        return;
    // Handlers hear later switches only, so the section already current is shown here directly.
    if (const std::optional<int> current = switcher->GetCurrentSection())
        Show(*current);
    const std::weak_ptr<SectionTitleComponent*> self = self_;
    switcher->AddSwitchHandler(
        [self](int index)
        {
            if (const auto alive = self.lock())
                (*alive)->Show(index);
        });
}

void SectionTitleComponent::Show(int index)
{
    if (titleNode_ != nullptr && title_)
        titleNode_->setString(title_(index));
}

// ---- Sound ----------------------------------------------------------------------------------------------

SectionSoundComponent* SectionSoundComponent::Create(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                                     std::string sound)
{
    return Initialized(new (std::nothrow) SectionSoundComponent(std::move(player), std::move(sound)));
}

void SectionSoundComponent::OnLoad()
{
    auto* switcher = QethGames::Kiln::GetComponent<SectionsSwitcherComponent>(getOwner());
    if (switcher == nullptr)
        return;
    // The lambda owns copies of the player pointer and the sound name, so it needs no weak token
    // and does not depend on this component staying alive.
    switcher->AddSwitchHandler(
        [player = player_, sound = sound_](int)
        {
            if (player != nullptr)
                (void)player->Play(sound, 0.0f, 1.0f, {}); // the sound is not checked
        });
}

} // namespace Velmora::Kiln
