#pragma once

#include <cstddef>

// The impact feedback generator. A desktop has no haptic engine: every impact fired is counted, per
// style, so that tests and the program can tell what the player would have felt. Main thread only.
namespace platform::uikit
{

enum class UIImpactFeedbackStyle : int
{
    Light = 0,
    Medium = 1,
    Heavy = 2,
};

class UIImpactFeedbackGenerator
{
public:
    explicit UIImpactFeedbackGenerator(UIImpactFeedbackStyle style) : _style(style) {}

    void prepare() { _prepared = true; }
    void impactOccurred();
    bool isPrepared() const { return _prepared; }

private:
    UIImpactFeedbackStyle _style;
    bool _prepared = false;
};

// Impacts fired since the start or the last reset, of one style and of all.
std::size_t impactCount(UIImpactFeedbackStyle style);
std::size_t impactCount();
void resetImpactCounts();

} // namespace platform::uikit
