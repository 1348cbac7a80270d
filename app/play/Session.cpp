#include "app/play/Session.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Selectable.h"

namespace Velmora::Play
{
namespace
{
// What moves while a screen comes: where the running scene's layers stand (a change of the stack slides
// them), and where the node and what it holds directly stand, their size and opacity (a dialog's panel
// grows and fades in).
std::vector<float> LookOf(const Player& player, const kiln::Node& node)
{
    std::vector<float> look;
    const auto add = [&look](const kiln::Node& part, bool appearance)
    {
        const kiln::Vec2 at = part.convertToWorldSpace(kiln::Vec2::ZERO);
        look.insert(look.end(), {at.x, at.y});
        if (appearance)
            look.insert(look.end(),
                        {part.getScaleX(), part.getScaleY(), static_cast<float>(part.getDisplayedOpacity())});
    };
    if (const kiln::Scene* scene = player.GetScene())
        for (const kiln::Node* layer : scene->getChildren())
            add(*layer, false);
    add(node, true);
    for (const kiln::Node* part : node.getChildren())
        add(*part, true);
    return look;
}

// Steps until the node is on the screen and the screen has looked the same for a few frames; bounded, so a
// screen that never stops moving is shot as it is.
void Settle(Player& player, const char* name)
{
    std::vector<float> last;
    int still = 0;
    (void)player.StepUntil(
        [&]
        {
            const kiln::Node* node = player.Find(name);
            if (node == nullptr)
                return false;
            std::vector<float> look = LookOf(player, *node);
            still = look == last ? still + 1 : 0;
            last = std::move(look);
            return still >= 3;
        },
        120);
}

// The screen shown once its node is; a screen reached by a change of the stack is shot once it has slid in.
bool Visit(Player& player, const char* node, int frames, const char* screen,
           std::vector<std::string>* screens, bool settle = false)
{
    if (!player.WaitFor(node, frames))
        return false;
    if (settle)
        Settle(player, node);
    std::string path = player.Screenshot(screen);
    if (path.empty())
        return false;
    screens->push_back(std::move(path));
    return true;
}
// Whether the widget of the name is shown and enabled.
bool Enabled(const Player& player, const char* name)
{
    const auto* widget = dynamic_cast<const kiln::ui::Widget*>(player.Find(name));
    return widget != nullptr && widget->isEnabled();
}

// The start screen once its buttons answer: the new-game button always, continue with a saved game.
bool WaitForStartButtons(Player& player, bool continues, int frames)
{
    if (player.StepUntil([&] { return Enabled(player, kStartSceneNode); }, frames) &&
        Enabled(player, "ContinueButton") == continues)
        return true;
    kiln::log("PLAY: the start screen's buttons are not as the consent step leaves them (new game {}, "
              "continue {}, expected continue {})",
              Enabled(player, kStartSceneNode), Enabled(player, "ContinueButton"), continues);
    return false;
}
} // namespace

// The daily bonus and the saved game's news offered on arriving at the main screen, one after the other in
// the game's order, are collected and closed, so that the visit goes on from the main screen itself;
// nothing happens when the caller keeps them or none is open.
bool CloseArrivalDialogs(Player& player, int frames)
{
    constexpr const char* kDailyBonus = "DailyBonusDialog";
    if (player.GetOptions().keepArrivalDialogs)
        return true;
    // The news first, then the bonus; news that waited for the bonus come after it.
    if (!CloseAlerts(player))
        return false;
    if (player.Find(kDailyBonus) == nullptr)
        return true;
    if (!player.Tap(player.Find("CloseButton", kDailyBonus)) ||
        !player.StepUntil([&] { return player.Find(kDailyBonus) == nullptr; }, frames))
    {
        kiln::log("PLAY: the daily bonus offered on arrival does not close");
        return false;
    }
    // The coins' show plays over the main screen for a moment.
    if (!player.StepUntil([&] { return player.Find("AnimationGain") == nullptr; }, frames))
    {
        kiln::log("PLAY: the daily bonus's coins show does not end");
        return false;
    }
    player.Step(30);
    return CloseAlerts(player);
}

bool CloseAlerts(Player& player, int presses)
{
    constexpr const char* kAlertDialog = "AlertDialog";
    for (int press = 0; press < presses && player.Find(kAlertDialog) != nullptr; ++press)
    {
        if (!player.Tap(player.Find("CloseButton", kAlertDialog)))
            return false;
        // Each press shows the next message, or closes the dialog after the last.
        (void)player.StepUntil([&] { return player.Find(kAlertDialog) == nullptr; }, 90);
    }
    if (player.Find(kAlertDialog) != nullptr)
    {
        kiln::log("PLAY: the alert dialog is still open after {} presses", presses);
        return false;
    }
    constexpr const char* kOfferDialog = "OfferDialog";
    if (player.Find(kOfferDialog) != nullptr &&
        (!player.Tap(player.Find("CloseButton", kOfferDialog)) ||
         !player.StepUntil([&] { return player.Find(kOfferDialog) == nullptr; }, 120)))
    {
        kiln::log("PLAY: the offer's dialog does not close");
        return false;
    }
    return true;
}

bool PlayFirstVisits(Player& player, std::vector<std::string>* screens, int frames)
{
    // The launch layer is drawn from the first frame until its two loads end, which can be in the frame
    // after: the first frame it is up is shot, and kept when that frame still showed it.
    const auto launchShown = [&] { return player.Find(kLaunchLayerNode) != nullptr; };
    if (!player.StepUntil(
            [&]
            {
                return kiln::Director::getInstance()->getNextScene() != nullptr || launchShown() ||
                       player.Find(kStartSceneNode) != nullptr;
            },
            frames))
    {
        kiln::log("PLAY: neither the launch layer nor the start scene is shown after {} frames", frames);
        return false;
    }
    if (player.Find(kStartSceneNode) == nullptr)
    {
        const std::optional<std::string> launch = player.Screenshot("01-launch", launchShown);
        if (launch && launch->empty())
            return false;
        if (launch)
            screens->push_back(*launch);
    }
    // A first start shows the consent dialog over the start screen once it has come; it is shot once it has
    // grown in, then closed, and the start screen is shot once the dialog has gone.
    if (!player.WaitFor(kStartSceneNode, frames))
        return false;
    Settle(player, kStartSceneNode);
    if (player.Find(kConsentDialogNode) != nullptr)
    {
        if (!Visit(player, kConsentDialogNode, frames, "02-consent", screens, true) ||
            !player.Tap(player.Find("ContinueButton", kConsentDialogNode)))
            return false;
        if (!player.StepUntil([&] { return player.Find(kConsentDialogNode) == nullptr; }, frames))
        {
            kiln::log("PLAY: the consent dialog does not close");
            return false;
        }
    }
    // Its buttons answer once the consent step has ended.
    if (!player.StepUntil([&] { return Enabled(player, kStartSceneNode); }, frames))
    {
        kiln::log("PLAY: the start screen's new-game button stays disabled");
        return false;
    }
    if (!Visit(player, kStartSceneNode, frames, "03-start", screens, true))
        return false;
    player.Back();
    if (player.Find(kStartSceneNode) == nullptr)
    {
        kiln::log("PLAY: the back key on the start scene left it");
        return false;
    }
    return true;
}

namespace
{
// Ticks or clears the new-game screen's tutorial box by tapping it; a screen without one is left alone.
bool SetTutorialBox(Player& player, bool tutorial)
{
    kiln::Node* node = player.Find("TutorialCheckBox");
    auto* box = dynamic_cast<QethGames::Kiln::ISelectable*>(node);
    if (box == nullptr || box->IsSelected() == tutorial)
        return true;
    if (!player.Tap(node))
        return false;
    player.Step(5);
    if (box->IsSelected() != tutorial)
    {
        kiln::log("PLAY: the tutorial box did not change");
        return false;
    }
    return true;
}

// Types the options' name over the one the new-game screen proposes, through its name field, and shoots
// the screen with it; nothing when the options keep the proposal.
bool TypeName(Player& player, std::vector<std::string>* screens)
{
    const std::string& name = player.GetOptions().name;
    if (name.empty())
        return true;
    kiln::Node* input = player.Find("TextField", kNewGameSceneNode);
    if (!player.Tap(input))
        return false;
    // Key by key, a frame each, as a keyboard sends them: the proposal, selected, gives way to the first
    // character, and a space waits for the word after it.
    for (std::size_t at = 0; at < name.size();)
    {
        std::size_t length = 1;
        while (at + length < name.size() && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
            ++length;
        player.Type(std::string_view(name).substr(at, length));
        at += length;
    }
    player.Step(5);
    if (Player::Text(input) != name)
    {
        kiln::log("PLAY: the name field shows \"{}\" after typing \"{}\"", Player::Text(input), name);
        return false;
    }
    std::string path = player.Screenshot("05b-new-game-name-typed");
    if (path.empty())
        return false;
    screens->push_back(std::move(path));
    return true;
}
} // namespace

bool PlayNewGameVisits(Player& player, std::vector<std::string>* screens, std::string* date, int days,
                       int frames)
{
    // A first launch tells about the consent before the advertising client starts.
    if (!Visit(player, kConsentDialogNode, frames, "03-consent", screens, true))
        return false;
    if (!player.Tap(player.Find("ContinueButton", kConsentDialogNode)))
        return false;
    if (!WaitForStartButtons(player, false, frames) ||
        !Visit(player, kStartSceneNode, frames, "04-start-ready", screens, true))
        return false;
    if (!player.Tap(kStartSceneNode) ||
        !Visit(player, kNewGameSceneNode, frames, "05-new-game", screens, true))
        return false;
    if (!player.Tap("ModelButton"))
        return false;
    player.Step(30);
    if (!TypeName(player, screens) || !SetTutorialBox(player, player.GetOptions().tutorial))
        return false;
    if (!player.Tap("StartButton") || !Visit(player, kMainSceneNode, frames, "06-main", screens, true) ||
        !CloseArrivalDialogs(player, frames))
        return false;
    // Visits that do not play the tutorial skip it as the tester does, so that days pass; the tutorial held
    // the arrival's dialogs, which come now.
    if (!player.GetOptions().tutorial && player.FinishTutorial())
    {
        player.Step(30);
        if (!CloseArrivalDialogs(player, frames))
            return false;
    }
    const std::string first = Player::Text(player.Find(kMainSceneNode));
    *date = first;
    if (days == 0)
        return true;
    player.Step(days * 60);
    *date = Player::Text(player.Find(kMainSceneNode));
    if (*date == first)
    {
        kiln::log("PLAY: {} days on the main screen and its date is still {}", days, first);
        return false;
    }
    std::string path = player.Screenshot("07-main-days-later");
    if (path.empty())
        return false;
    screens->push_back(std::move(path));
    return true;
}

bool PlayContinueVisit(Player& player, std::vector<std::string>* screens, const char* shown,
                       const char* screen, int frames)
{
    if (!player.WaitFor(kStartSceneNode, frames) || !WaitForStartButtons(player, true, frames))
        return false;
    if (player.Find("YesCharacter") == nullptr || player.Find("NoCharacter") != nullptr)
    {
        kiln::log("PLAY: the start screen does not show the saved character");
        return false;
    }
    if (!Visit(player, kStartSceneNode, frames, "08-start-saved", screens, true))
        return false;
    // A dialog offered on arrival is open once the screen has come.
    return player.Tap("ContinueButton") && Visit(player, shown, frames, screen, screens, true) &&
           CloseArrivalDialogs(player, frames);
}

} // namespace Velmora::Play
