#pragma once

// The rate-app dialog: a chain of small panels, each shown in a dialog of its own built on the shared frame
// ("Anchor" receives the panel). The like panel leads to the stars or the contact panel, which report the
// answer and may lead to the end panel. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/RateApp/RateApp.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{
class DialogComponent;
class PresentableNode;
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::RateAppDialog
{

using ResultCallback = std::function<void(const Answer&)>;
// Opens a panel with the answer so far and the result callback; the frame's root (borrowed) or null.
using PanelFactory = QethGames::Utils::Factory<Scene::PresentableNode*, const Answer&, const ResultCallback&>;

inline constexpr std::string_view kFrameLayout = "Scenes/RateAppDialog/Layer.ksb";
inline constexpr std::string_view kLikePanel = "Scenes/RateAppDialog/RateLikePanel.ksb";
inline constexpr std::string_view kStarsPanel = "Scenes/RateAppDialog/RateStarsDialogPanel.ksb";
inline constexpr std::string_view kContactPanel = "Scenes/RateAppDialog/RateContactDialogPanel.ksb";
inline constexpr std::string_view kEndPanel = "Scenes/RateAppDialog/RateEndDialogPanel.ksb";

class DialogFactory : public std::enable_shared_from_this<DialogFactory>
{
public:
    static constexpr std::string_view kDialogName = "RateAppDialog";

    // The factory's loader is a child of the game's loader (a fresh one when null).
    DialogFactory(std::shared_ptr<Scene::Presenter> presenter,
                  const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& gameLoader);

    // Shows the panel in a new dialog; the frame's root, or null when the frame cannot be loaded. When the
    // frame or the panel fails, nothing is shown and the callback is called at once with no answer, so
    // that whoever waits for the dialog is not kept waiting.
    Scene::PresentableNode* Create(const Answer& answer, std::string_view panelPath,
                                   const ResultCallback& callback);

    // The panels' node classes and handlers; their panel factories hold this factory.
    void Bind(QethGames::KilnStudio::NodeLoader& loader);

    PanelFactory GetPanelFactory(std::string_view panelPath);
    // The loader with the panels' names bound, as each opening binds them.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader();

private:
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

// The two panels a component may open next: `positive` on its yes path, `negative` on its no path.
struct ConditionFactory
{
    PanelFactory positive;
    PanelFactory negative;
};

// The root of every panel: the answer carried along the chain, the result callback and the dialog that
// shows the panel.
class RateDialogLayer : public kiln::ui::Widget
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static RateDialogLayer* create();

    // Closes the dialog, reports the answer when asked to (and a callback is set), then opens the next
    // panel when one is given; once per panel. A panel closed any other way reports no answer.
    void Proceed(bool report, const PanelFactory& next);
    // Overwrites the answer's status and final flag, making it present.
    void SetAnswer(Status status, bool final);

    const Answer& GetAnswer() const { return answer_; }
    void Attach(Scene::DialogComponent* dialog, ResultCallback callback, const Answer& answer);

private:
    RateDialogLayer() = default;

    Answer answer_;
    ResultCallback callback_;
    Scene::DialogComponent* dialog_ = nullptr;
    bool proceeded_ = false;
};

// Five stars ("Star1" to "Star5", each with a "Panel" that takes the touch and the timelines "Idle",
// "Select" and "Deselect"); choosing a number of stars plays their selection in a wave.
class PanelStars : public kiln::ui::Widget, public QethGames::Kiln::ILoadable
{
public:
    static constexpr int kStars = 5;
    static constexpr float kWaveStep = 0.03f;

    [[nodiscard]] static PanelStars* create();

    void OnLoad() override;
    // Chooses `count` stars, as a tap on the star of that number does.
    void Choose(int count);
    // Shows `count` stars chosen, from the number chosen before.
    void UpdatePanel(int count);

    int GetSelected() const { return selected_; }
    void SetOnChanged(std::function<void(int)> onChanged) { onChanged_ = std::move(onChanged); }

private:
    PanelStars() = default;
    kiln::Node* Star(int number) const;

    std::function<void(int)> onChanged_;
    int selected_ = 0;
    bool touched_ = false;
};

// The handler of a panel's root: it binds the panel's "ButtonYes" and "ButtonNo" (each only when found)
// and opens `positive` or `negative` of its factory next.
template <class Self>
class RatePanelComponent : public QethGames::Kiln::Component<Self>, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static Self* Create(ConditionFactory factory);

    explicit RatePanelComponent(ConditionFactory factory) : factory_(std::move(factory)) {}

    RateDialogLayer* GetLayer() const { return layer_; }

protected:
    ConditionFactory factory_;
    RateDialogLayer* layer_ = nullptr;
};

// Yes: (liked, provisional) on to the stars; no: (not liked, provisional) on to the contact panel.
class RateLikeComponent : public RatePanelComponent<RateLikeComponent>
{
public:
    using RatePanelComponent::RatePanelComponent;
    void OnLoad() override;
};

// Confirm stays disabled until a star is chosen. Four or five stars report (liked) and go on to the end
// panel; fewer report (never ask again) and end the chain. Confirm makes the answer final.
class RateStarsComponent : public RatePanelComponent<RateStarsComponent>
{
public:
    using RatePanelComponent::RatePanelComponent;
    void OnLoad() override;
    int GetRating() const { return rating_; }

private:
    int rating_ = 0;
};

// Yes reports the carried status as final and goes on to the end panel; no reports it provisional.
class RateContactUsComponent : public RatePanelComponent<RateContactUsComponent>
{
public:
    using RatePanelComponent::RatePanelComponent;
    void OnLoad() override;
};

// Its one button only closes.
class EndDialogComponent : public RatePanelComponent<EndDialogComponent>
{
public:
    using RatePanelComponent::RatePanelComponent;
    void OnLoad() override;
};

} // namespace Velmora::RateAppDialog
