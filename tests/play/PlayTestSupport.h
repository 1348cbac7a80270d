#pragma once

// What the game's scripted visits share: whether they play in a window, the application's root on the
// running scene and the size of every screenshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/play/Player.h"
#include "engine/2d/Node.h"
#include "engine/platform/Image.h"
#include "game/Date.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/RootWidget.h"

namespace Velmora::Play::Testing
{

// A visits program plays in a window when VELMORA_PLAY_IN_WINDOW is set (the `window` label sets it).
inline const bool kInWindow = std::getenv("VELMORA_PLAY_IN_WINDOW") != nullptr;

// The application's root among the running scene's children.
// The salaries of the months that ended since `from`: a new game starts on the clock's date, so a month
// may end while a test plays.
inline long long PayOfMonthsSince(const Game::Context& game, const Date& from)
{
    if (game.calendar == nullptr || game.job == nullptr)
        return 0;
    const Date& now = game.calendar->GetCurrentDate();
    const long long months = (now.yearIndex - from.yearIndex) * 12LL + (now.monthIndex - from.monthIndex);
    return months * RawCoins(Game::GetSalary(*game.job));
}

inline RootWidget* FindRoot(kiln::Node* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<RootWidget*>(child))
            return root;
    return nullptr;
}

// Each screenshot is of the phone's surface, 414 x 896 points at the play scale.
inline void ExpectPhoneScreens(const std::vector<std::string>& screens)
{
    const double scale = PlayScale();
    for (const std::string& path : screens)
    {
        kiln::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << path;
        EXPECT_EQ(image.getWidth(), static_cast<int>(414 * scale));
        EXPECT_EQ(image.getHeight(), static_cast<int>(896 * scale));
    }
}

} // namespace Velmora::Play::Testing
