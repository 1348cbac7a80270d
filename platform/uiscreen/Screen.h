#pragma once

// The main screen and device answers a device would give: the screen's scale (absent when the screen
// cannot answer it), the interface idiom and the interface orientation. Tests set them; each read is
// counted so callers' caching can be checked.
namespace platform::uiscreen
{

enum class Idiom : int
{
    Phone = 0,
    Pad = 1,
    TV = 2,
};

enum class Orientation : int
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

struct ScreenAnswers
{
    bool answersScale = true;
    double scale = 2.0;
    Idiom idiom = Idiom::Phone;
    Orientation orientation = Orientation::Portrait;
    // The major number of the system version (UIDevice systemVersion).
    int systemVersion = 16;
};

ScreenAnswers& screenAnswers();
void resetScreenAnswers();

// Reads, counted.
bool mainScreenAnswersScale();
double mainScreenScale();
Idiom currentDeviceIdiom();
Orientation interfaceOrientation();
int currentDeviceSystemVersion();
int queryCount();

} // namespace platform::uiscreen
