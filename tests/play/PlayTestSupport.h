#pragma once

// What the game's scripted visits share: whether they play in a window, whether the bundle has the game
// to play, the application's root on the running scene, days that stand still while a visit taps, and the
// size of every screenshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/Player.h"
#include "base/Date.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/platform/Image.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/SceneContext/RootWidget.h"

namespace Velmora::Play::Testing
{

// A visits program plays in a window when VELMORA_PLAY_IN_WINDOW is set (the `window` label sets it).
inline const bool kInWindow = std::getenv("VELMORA_PLAY_IN_WINDOW") != nullptr;

// Whether the bundle holds the main screen's layout: without it the game's visits have nothing to play.
inline bool HasMainLayout(const std::filesystem::path& bundle)
{
    return std::filesystem::exists(bundle / "Scenes/MainScene/Layer.ksb");
}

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

// Every shown node of that name under the node, depth first in drawing order.
inline void CollectShown(kiln::Node* node, std::string_view name, std::vector<kiln::Node*>* found)
{
    if (node == nullptr || !node->isVisible())
        return;
    if (node->getName() == name)
        found->push_back(node);
    for (kiln::Node* child : node->getChildren())
        CollectShown(child, name, found);
}

// Whether the node lies under the ancestor (or is it).
inline bool Within(const kiln::Node* node, const kiln::Node* ancestor)
{
    for (; node != nullptr; node = node->getParent())
        if (node == ancestor)
            return true;
    return false;
}

// The application's root among the running scene's children.
inline RootWidget* FindRoot(kiln::Node* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<RootWidget*>(child))
            return root;
    return nullptr;
}

// While it lives, the days of the player's running play-through stand still (a day's length no visit
// reaches), so that what changes on the screen is the taps' doing; the normal day's length comes back when
// it goes. Holds() is false, with a failure added, when the scene runs no play-through.
class StillDays
{
public:
    explicit StillDays(Player& player)
    {
        RootWidget* root = FindRoot(player.GetScene());
        if (root != nullptr && root->GetComposition() != nullptr)
            playThrough = root->GetComposition()->GetGameLauncher()->GetPlayThrough();
        if (playThrough == nullptr)
            ADD_FAILURE() << "the running scene has no play-through whose days could stand still";
        else
            playThrough->GetExecutor()->SetInterval(kStillDay);
    }
    ~StillDays()
    {
        if (playThrough != nullptr)
            playThrough->GetExecutor()->SetInterval(FullVersion::GameLoopExecutor::NormalDayLength);
    }
    StillDays(const StillDays&) = delete;
    StillDays& operator=(const StillDays&) = delete;

    bool Holds() const { return playThrough != nullptr; }

private:
    static constexpr float kStillDay = 1e6f;
    std::shared_ptr<FullVersion::GameContext> playThrough;
};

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
