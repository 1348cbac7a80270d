#pragma once

// The main screen's bars and hint: a full ring, a horizontal bar that fills to a percentage, the
// three-colour countdown ring and the pointer that fades in while the player is idle. Each sets itself up
// in OnLoad, once its children exist. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "game/FullVersion/IdlePointerContext.h"

namespace kiln
{
class Node;
class ProgressTimer;
class Sprite;
} // namespace kiln

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::MainScene
{

// Seconds a bar takes from one percentage to another: 0.5 for no change, 1 for a full sweep. A value that
// is not a number counts as no change; the result is never negative.
float SweepDuration(float from, float to);

// Replaces the sprite in its parent by a full radial ring over it, with its anchor, position and scale
// (the horizontal scale negated when mirrored). The ring, or null for a sprite without a parent.
kiln::ProgressTimer* MakeRing(kiln::Sprite* sprite, bool mirrored);

// Always a full ring over its descendant "Sprite"; a layout without one shows nothing more.
class RadialProgressBar : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static RadialProgressBar* create();

    void OnLoad() override;

    kiln::ProgressTimer* GetRing() const { return ring_; }

private:
    RadialProgressBar() = default;

    kiln::ProgressTimer* ring_ = nullptr;
};

// A button whose descendant "Image" is as wide as the given percentage of the bar. Without an "Image"
// the bar ignores its values.
class LinearProgressBar : public QethGames::KilnStudio::AnimatedButton, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static LinearProgressBar* create();

    void OnLoad() override;
    // The percentage is not clamped: 150 makes the fill one and a half times as wide as the bar.
    void SetValue(bool animated, float percent);

    kiln::Node* GetFill() const { return fill_; }

private:
    LinearProgressBar() = default;

    kiln::Node* fill_ = nullptr;
};

// Three stacked mirrored rings (red, yellow, green) and labels that count down in tens; the green ring
// shows above 67, the yellow one fades in between 33 and 67, the red one below 33.
class MultiColorRadialProgressBar : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    enum Ring : std::size_t
    {
        Red = 0,
        Yellow = 1,
        Green = 2,
    };

    [[nodiscard]] static MultiColorRadialProgressBar* create();

    void OnLoad() override;
    // 0 to 100. Before the load, or without its sprites, it changes nothing.
    void SetValue(bool animated, float value);

    // Null entries for sprites the layout lacks.
    const std::vector<kiln::ProgressTimer*>& GetRings() const { return rings_; }
    const std::vector<kiln::ui::Widget*>& GetLabels() const { return labels_; }

private:
    MultiColorRadialProgressBar() = default;

    std::vector<kiln::ProgressTimer*> rings_;
    std::vector<std::string> spriteNames_;
    std::vector<kiln::ui::Widget*> labels_;
};

// Fades in when the idle-pointer service says the player is idle, unless the main tutorial is running,
// and hides at once on activity.
class Pointer : public kiln::ui::Widget, public QethGames::Kiln::ILoadable, public FullVersion::IIdleHandler
{
public:
    static constexpr float kFadeInSeconds = 0.25f;

    // Registers with the service, when there is one, at priority 0. Null when the widget's init fails.
    [[nodiscard]] static Pointer* create(std::shared_ptr<FullVersion::IdlePointerContext> idle,
                                         std::shared_ptr<TutorialV3::ITutorialContext> tutorial);
    ~Pointer() override;

    void OnLoad() override;
    void OnIdle() override;
    void OnActive() override;

    bool IsRegistered() const { return registered_; }

private:
    Pointer(std::shared_ptr<FullVersion::IdlePointerContext> idle,
            std::shared_ptr<TutorialV3::ITutorialContext> tutorial);

    std::shared_ptr<TutorialV3::ITutorialContext> tutorial_;
    std::shared_ptr<FullVersion::IdlePointerContext> idle_;
    bool registered_ = false;
};

} // namespace Velmora::MainScene
