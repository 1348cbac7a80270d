#pragma once

// The death-years warning on the main screen: the layer that opens when the remaining life falls to ten,
// five and one year, pauses the days while it is open, and offers six more months for a rewarded video;
// the main screen's panel that carries it. Main thread only.

#include <functional>
#include <memory>

#include "framework/Kiln/Component.h"
#include "game/DeathYearsDialog/MessageTrigger.h"
#include "game/Kiln/Creation.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::DeathYearsDialog
{

inline constexpr const char* kAlertLayout = "Scenes/MessageScene/DeathAlertLayer.ksb";
inline constexpr const char* kVideoPlacement = "DeathVideoButton";
inline constexpr const char* kOpenKey = "ScheduleOnceDeathYearsMessageComponent";

// The game loop's pause as the warning holds it: each call pairs with one of the other. Either may be
// empty (no loop to pause).
struct GamePause
{
    std::function<void()> pause;
    std::function<void()> resume;
};

class DeathYearsMessageComponent : public QethGames::Kiln::Component<DeathYearsMessageComponent>,
                                   public QethGames::Kiln::ILoadable,
                                   public IDeathYearsMessageTrigger
{
public:
    [[nodiscard]] static DeathYearsMessageComponent* Create(std::shared_ptr<Context> context, GamePause pause,
                                                            std::weak_ptr<PouseController> controller);
    ~DeathYearsMessageComponent() override;

    void OnLoad() override;
    // A warning reported while the screen was away opens once it is back.
    void onEnter() override;
    void onExit() override;
    // Sets the threshold's message and opens the warning a second later, while the screen is shown.
    void OnReport(int index) override;
    // A rewarded video; when it was watched, six months more and the warning closes.
    void ActivateAds();
    // Gives back the pause the warning holds, if any, and hides it when shown.
    void Close();

private:
    friend struct Kiln::Creation;
    DeathYearsMessageComponent(std::shared_ptr<Context> context, GamePause pause,
                               std::weak_ptr<PouseController> controller);

    void Open();

    std::weak_ptr<PouseController> controller_;
    bool pending_ = false;
    std::shared_ptr<Context> context_;
    GamePause pause_;
};

class DeathAlertDialogFactory
{
public:
    DeathAlertDialogFactory(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text,
                            GamePause pause,
                            const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    virtual ~DeathAlertDialogFactory() = default;

    // "DeathYearsMessageComponent", "SixMonthLabel", "ResumeGameTimer"; returns the loader.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<Context>& context, const std::shared_ptr<TextContext>& text,
                   const GamePause& pause, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader) const;

    // The layer, closed (autoreleased); null when its layout does not load.
    kiln::Node* Create() const;
    // The loader the layer loads with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

    const std::shared_ptr<PouseController>& GetController() const { return controller_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<PouseController> controller_;
};

} // namespace Velmora::DeathYearsDialog

namespace Velmora::MainScene
{

// The main screen's panel of the death-years warning: builds the warning's context and factory and adds
// the layer, closed and centred, when it is attached.
class DeathYearsAlertComponent : public QethGames::Kiln::Component<DeathYearsAlertComponent>
{
public:
    struct Sources
    {
        std::shared_ptr<FullVersion::AdsContext> ads;
        std::shared_ptr<Game::LifeTime> lifeTime;
        std::shared_ptr<TextContext> text;
        DeathYearsDialog::GamePause pause;
        std::shared_ptr<Game::IActionFactory> actionFactory;
        std::shared_ptr<DeathYearsDialog::FiredFlags> flags;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    };

    [[nodiscard]] static DeathYearsAlertComponent* Create(const Sources& sources);
    void onAdd() override;

    // Registers "DeathYearsAlertPanel", which attaches the component made from what `sources` gives at
    // that moment; the loader of the sources is the one registered on.
    static void BindNodeLoader(std::function<Sources()> sources,
                               const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    // The loader the warning's layer loads with on a panel made from the sources, its factory kept with
    // it; null when the sources have no loader.
    static std::shared_ptr<const QethGames::KilnStudio::NodeLoader> MakeLoader(const Sources& sources);

private:
    friend struct Kiln::Creation;
    explicit DeathYearsAlertComponent(const Sources& sources);
    static std::shared_ptr<DeathYearsDialog::DeathAlertDialogFactory> MakeFactory(const Sources& sources);

    std::shared_ptr<DeathYearsDialog::DeathAlertDialogFactory> factory_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora::MainScene
