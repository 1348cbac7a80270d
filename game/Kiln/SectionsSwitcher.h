#pragma once

// Sections chosen by a row of tab buttons: the switcher keeps the current section and tells its
// listeners of every switch; the title component shows the section's title in "SectionTitle", the
// sound component plays a sound on every switch. The title and sound components serve the switcher on
// their own node (a page switcher counts, being registered under the switcher's name). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Sound/IPlayer.h"
#include "game/Kiln/ISectionButtons.h"

namespace Velmora::Kiln
{

class SectionsSwitcherComponent : public QethGames::Kiln::Component<SectionsSwitcherComponent>,
                                  public QethGames::Kiln::ILoadable
{
public:
    using SwitchHandler = std::function<void(int index)>;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static SectionsSwitcherComponent* Create(std::optional<int> initialSection = std::nullopt);

    ~SectionsSwitcherComponent() override;

    // Connects to the buttons of "ButtonsPanel" (inert without them, logged): selects the initial section
    // there, takes their selection as the current section, and from then on lets a tapped tab switch.
    void OnLoad() override;
    // May the buttons switch to the section now (the sender is the buttons or another source).
    virtual bool CanSwitch(const void* sender, int index);
    // Makes the section current, shows it on the buttons unless they sent it, and tells every handler.
    virtual void Switch(const void* sender, int index);

    // Called after every later switch, in the order added.
    void AddSwitchHandler(SwitchHandler handler);
    std::optional<int> GetCurrentSection() const { return current_; }
    // Borrowed; null before load or without "ButtonsPanel".
    ISectionButtons* GetButtons() const { return buttons_; }

protected:
    explicit SectionsSwitcherComponent(std::optional<int> initialSection) : current_(initialSection) {}
    std::optional<int> GetInitialSection() const { return initial_; }

private:
    ISectionButtons* buttons_ = nullptr;
    std::vector<SwitchHandler> handlers_;
    std::optional<int> current_;
    std::optional<int> initial_ = current_;
    // Expires with the switcher: the buttons' handlers hold it weakly.
    std::shared_ptr<SectionsSwitcherComponent*> self_ = std::make_shared<SectionsSwitcherComponent*>(this);
};

// Shows the current section's title in the owner's descendant text "SectionTitle".
class SectionTitleComponent : public QethGames::Kiln::Component<SectionTitleComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    using TitleFunction = std::function<std::string(int index)>;

    [[nodiscard]] static SectionTitleComponent* Create(TitleFunction title);

    // Inert without a switcher on the owner or without "SectionTitle".
    void OnLoad() override;

private:
    explicit SectionTitleComponent(TitleFunction title) : title_(std::move(title)) {}
    void Show(int index);

    TitleFunction title_;
    kiln::RefPtr<kiln::ui::Text> titleNode_;
    std::shared_ptr<SectionTitleComponent*> self_ = std::make_shared<SectionTitleComponent*>(this);
};

// Plays one sound on every switch of the switcher on the owner (none at load).
class SectionSoundComponent : public QethGames::Kiln::Component<SectionSoundComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static SectionSoundComponent* Create(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                                       std::string sound);

    void OnLoad() override;

private:
    SectionSoundComponent(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound)
        : player_(std::move(player)), sound_(std::move(sound))
    {
    }

    std::shared_ptr<QethGames::Sound::IPlayer> player_;
    std::string sound_;
};

} // namespace Velmora::Kiln
