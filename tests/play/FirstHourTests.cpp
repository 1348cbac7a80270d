// A first hour played as a person plays it, from the first start with the whole tutorial to the end of the
// life, once per seed. Each tap is chosen from what the screen shows: the control the tutorial points at or
// lets through, else a shown, enabled control picked at random with weights that favour what a player taps
// (buy, take, collect, go on) over leaving (back, close). No node is named to tap. Each seed lives a way of
// its own that leads to one of the three ends: it keeps some of the health and happiness bars up, going
// through the control whose caption names a low bar to that bar's screen and using its offers, and lets the
// others fall (it never taps a control that names one and leaves its screen at once); at the last chance
// it lets the life end, by its decline or by looking away until the ring runs out.
//
// What it asserts: every tap changes the scene graph or the frame within a second of game time; every
// control a tutorial text names by its capitalised title is on the screen while the text shows; every
// screen and dialog it meets passes the screen check at scale 1 (no two items of a list with one picture,
// no shown control that does not act drawn as if it did, ...); every item row the player sees and every
// item dialog it opens says what its item does; the last chance opens before the game over, and the value
// that ran out (read from the model as it opens) is the one the way of living leads to. Findings carry the
// seed, the screen, the node's path and the screen's PNG; each life's screens go to
// <screens>/first-hour/contact-<seed>.png, labelled, and its turns to <screens>/first-hour/seed-<seed>/
// turns.txt.
//
// Game time: a tap is followed by a second of frames; between bouts of taps days pass a turn each without
// frames (as the lives tests pass them), stopping at the first dialog they open and when a bar the player
// keeps falls low.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/FrameCapture.h"
#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "game/Composition/GameContext.h"
#include "game/Game/Context.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Loop.h"
#include "game/Insurance/LastChanceDialog.h"
#include "game/Quantities/Parameter.h"
#include "game/Scene/Location.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Highlighter.h"
#include "game/TriggerTutorial/Layer.h"
#include "game/TriggerTutorial/Overlay.h"
#include "game/TriggerTutorial/PointerAndShadow.h"
#include "game/TutorialV3/DialogLayer.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/MessageLayer.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Shadow.h"
#include "platform/uikit/UIApplication.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/ItemRows.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/ScreenCheck.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Player;
namespace Check = Velmora::Play::Check;

const std::string kFirstHour = std::string(VELMORA_SCREENS_DIR) + "/first-hour";

// Bounds of one life: taps, game days, and the wall time after which the life is given up as stuck.
constexpr int kMaxTaps = 1500;
constexpr int kMaxDays = 60 * 365;
constexpr auto kMaxWall = std::chrono::minutes(6);
// Taps in a bout between two passes of game time, and the days of a pass: shorter while the tutorial has
// stages left, longer once the life is the player's own.
constexpr int kTapsPerBout = 6;
constexpr int kDaysPerPass = 45;
constexpr int kTapsPerLaterBout = 4;
constexpr int kDaysPerLaterPass = 180;
// From this age on the player taps less and lets a year go by between bouts.
constexpr int kSettledAge = 25;
constexpr int kTapsPerSettledBout = 2;
constexpr int kDaysPerSettledPass = 365;
// The contact sheet's thumbnails: half the screen's width, six in a row, so that a label holds the screen's
// name.
constexpr int kThumbWidth = 207;
constexpr int kColumns = 6;
// What the player types into a text field.
constexpr std::string_view kName = "Mira Vale";
// A second of frames: the window a tap has to show something.
constexpr int kSecond = 60;
// The seconds with nothing to tap after which a player is stuck.
constexpr int kStuck = 30;
// The days of a pass while a bar the player keeps is low: about the offers' own waits between two uses.
constexpr int kDaysPerLowPass = 10;
// The taps a player gives to reaching a low bar's screen before days go by again.
constexpr int kKeepingTaps = 12;
// The value below which a player goes to keep a bar up (the game's first warning about it), and the one up
// to which they use the bar's offers then.
constexpr double kLow = 50.0;
constexpr double kHigh = 95.0;

// ---- The ways of living -------------------------------------------------------------------------------

// What runs out first and ends the life.
enum class End
{
    Health,
    Happiness,
    Years,
};

std::string EndName(End end)
{
    switch (end)
    {
    case End::Health:
        return "health";
    case End::Happiness:
        return "happiness";
    case End::Years:
        return "years";
    }
    return "";
}

// How the player answers the last chance: the control that lets the life end, or no tap until its ring
// has run out.
enum class Answer
{
    Decline,
    LookAway,
};

// A bar of the main screen: the word of the control that opens its screen, the screen, its value.
struct Bar
{
    std::string_view word;
    Velmora::Scene::Location screen;
    Velmora::Parameter::Type type;
};

constexpr Bar kHealthBar{"health", Velmora::Scene::Location::HealthScene, Velmora::Parameter::Type::Health};
constexpr Bar kFunBar{"fun", Velmora::Scene::Location::HappinessScene, Velmora::Parameter::Type::Happiness};

// A seed's way of living: the bars it keeps up and the end that follows from them, and its answer to the
// last chance. Health falls faster the lower happiness is and happiness the lower health is; the months of
// life go faster the lower health is: with happiness kept and health left to fall, health runs out first,
// and the other way round. With neither kept, each bar that runs out is saved by the last chance's video
// and the years, spent at the pace of a life at its lowest, run out first.
struct Life
{
    unsigned seed;
    End end;
    bool keepsHealth;
    bool keepsFun;
    Answer answer;
};

const Life kLives[] = {
    {1, End::Health, false, true, Answer::Decline},
    {2, End::Happiness, true, false, Answer::LookAway},
    {3, End::Years, false, false, Answer::Decline},
};

void PrintTo(const Life& life, std::ostream* out)
{
    *out << "seed " << life.seed << ", " << EndName(life.end);
}

// The screen's name for a label: the location without "Scene" or "Section", the dialog without "Dialog".
std::string Short(std::string name)
{
    for (std::string_view suffix : {"Scene", "Section", "Dialog"})
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
    return name;
}

// ---- What the screen shows ------------------------------------------------------------------------------

bool Shown(const kiln::Node* node)
{
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool InTutorialOverlay(const kiln::Node* node)
{
    for (; node != nullptr; node = node->getParent())
        if (dynamic_cast<const Velmora::TutorialV3::Layer*>(node) != nullptr ||
            dynamic_cast<const Velmora::TutorialV3::DialogLayer*>(node) != nullptr ||
            dynamic_cast<const Velmora::TriggerTutorial::Overlay*>(node) != nullptr)
            return true;
    return false;
}

// The triggered tutorials' overlays shown on the scene: each screen's layer and the dialogs' one.
void CollectTriggerOverlays(kiln::Node* node, std::vector<Velmora::TriggerTutorial::Overlay*>& found)
{
    if (node == nullptr || !node->isVisible())
        return;
    if (auto* overlay = dynamic_cast<Velmora::TriggerTutorial::Overlay*>(node))
        found.push_back(overlay);
    for (kiln::Node* child : node->getChildren())
        CollectTriggerOverlays(child, found);
}

// The node's bounds on the screen, in scene units.
kiln::Rect WorldBounds(const kiln::Node* node)
{
    const kiln::Size size = node->getContentSize();
    const kiln::Vec2 a = node->convertToWorldSpace(kiln::Vec2::ZERO);
    const kiln::Vec2 b = node->convertToWorldSpace(kiln::Vec2(size.width, size.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Every shown text under the node, the tutorial's overlay left out unless asked for.
void CollectTexts(const kiln::Node* node, bool overlay, std::vector<std::string>& texts)
{
    if (node == nullptr || !node->isVisible() || (!overlay && InTutorialOverlay(node)))
        return;
    if (std::string text = Player::Text(node); !text.empty())
        texts.push_back(std::move(text));
    for (const kiln::Node* child : node->getChildren())
        CollectTexts(child, overlay, texts);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the lower-case text holds the lower-case word or phrase as a whole.
bool ContainsWord(const std::string& lower, std::string_view word)
{
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
    {
        const std::size_t end = at + word.size();
        if ((at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]))) &&
            (end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]))))
            return true;
    }
    return false;
}

// Whether a shown text of the screen outside the tutorial's overlay reads the name as a whole word.
bool ShowsWord(kiln::Node* scene, const std::string& name)
{
    std::vector<std::string> texts;
    CollectTexts(scene, false, texts);
    const std::string wanted = Lower(name);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return ContainsWord(Lower(text), wanted); });
}

// The names a tutorial text gives the player's controls: its capitalised words that do not begin a
// sentence ("Tap Home to see" names Home; "set the bet to Max and tap Spin" names Max and Spin), runs of
// them taken together ("Tap Daily Bonus"). "I" and its contractions are no names.
std::vector<std::string> NamedControls(const std::string& text)
{
    std::vector<std::string> names;
    bool sentenceStart = true;
    std::string run;
    const auto flush = [&]
    {
        if (!run.empty())
            names.push_back(run);
        run.clear();
    };
    for (std::size_t at = 0; at < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (!std::isalpha(c))
        {
            if (c == '.' || c == '!' || c == '?' || c == ':')
            {
                flush();
                sentenceStart = true;
            }
            else if (c != ' ')
                flush();
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() &&
               (std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '\'' || text[end] == '-'))
            ++end;
        const std::string word = text.substr(at, end - at);
        const bool capital = std::isupper(c) != 0;
        const bool pronoun = word == "I" || word.starts_with("I'");
        if (capital && !sentenceStart && !pronoun)
            run += (run.empty() ? "" : " ") + word;
        else
            flush();
        sentenceStart = false;
        at = end;
    }
    flush();
    return names;
}

// The screens a tutorial text says the player looks at: the word after "Here are the ", "This is the " or
// "This is a " ("Here are the jobs in town" names the jobs).
std::vector<std::string> NamedScreens(const std::string& text)
{
    std::vector<std::string> names;
    for (std::string_view lead : {"Here are the ", "This is the ", "This is a "})
        for (std::size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1))
        {
            std::size_t end = at + lead.size();
            while (end < text.size() &&
                   (std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '-'))
                ++end;
            if (end > at + lead.size())
                names.push_back(text.substr(at + lead.size(), end - at - lead.size()));
        }
    return names;
}

// The message a tutorial panel shows now with its confirm control, "" when none.
std::string ShownMessage(Velmora::TutorialV3::MessageLayer* messages)
{
    if (messages == nullptr || !messages->IsShown() || !Shown(messages->GetPanel()))
        return "";
    std::vector<std::string> texts;
    CollectTexts(messages->GetPanel(), true, texts);
    std::string message;
    for (const std::string& text : texts)
        if (text.size() > message.size())
            message = text;
    return message;
}

// ---- The controls -------------------------------------------------------------------------------------

bool TakesTaps(const kiln::Node* node)
{
    const auto* widget = dynamic_cast<const kiln::ui::Widget*>(node);
    return widget != nullptr && widget->isTouchEnabled() && widget->isEnabled() &&
           dynamic_cast<const Velmora::TutorialV3::Blocker*>(node) == nullptr &&
           dynamic_cast<const Velmora::TutorialV3::Highlighter*>(node) == nullptr &&
           dynamic_cast<const Velmora::TutorialV3::Shadow*>(node) == nullptr &&
           dynamic_cast<const Velmora::TriggerTutorial::Blocker*>(node) == nullptr &&
           dynamic_cast<const Velmora::TriggerTutorial::Highlighter*>(node) == nullptr &&
           dynamic_cast<const Velmora::TriggerTutorial::Shadow*>(node) == nullptr;
}

// Every shown widget taking taps whose middle is on the screen, covered or not.
void CollectControls(kiln::Node* node, const kiln::Rect& screen, std::vector<kiln::Node*>& found)
{
    if (node == nullptr || !node->isVisible())
        return;
    if (TakesTaps(node))
    {
        const kiln::Rect box = WorldBounds(node);
        if (box.size.width > 0 && box.size.height > 0 && screen.containsPoint({box.getMidX(), box.getMidY()}))
            found.push_back(node);
    }
    for (kiln::Node* child : node->getChildren())
        CollectControls(child, screen, found);
}

float Distance(const kiln::Rect& a, const kiln::Rect& b)
{
    const float dx = std::max({0.f, a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX()});
    const float dy = std::max({0.f, a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY()});
    return std::sqrt(dx * dx + dy * dy);
}

// What a player reads as the control's purpose: its own text and those under it.
std::string Caption(const kiln::Node* node)
{
    std::vector<std::string> texts;
    CollectTexts(node, true, texts);
    std::string caption;
    for (const std::string& text : texts)
        caption += (caption.empty() ? "" : " ") + text;
    return caption;
}

bool HasWord(const std::string& lower, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return ContainsWord(lower, word); });
}

// Whether the node's name holds one of the words (names are camel case: "BackButton").
bool NameHas(const std::string& lower, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// Whether the control leaves the screen or dialog it is on.
bool Leaves(const kiln::Node* node)
{
    const std::string caption = Lower(Caption(node));
    const std::string name = Lower(std::string(node->getName()));
    return NameHas(name, {"back", "close", "cancel", "decline", "skip"}) ||
           HasWord(caption, {"back", "close", "cancel", "no thanks", "not now", "later", "decline", "skip"});
}

// Whether the control says it waits: a number of days on it ("1 DAY" on an offer used lately). A player
// leaves it be.
bool ShowsAWait(const kiln::Node* node)
{
    std::istringstream words(Lower(Caption(node)));
    std::string previous;
    for (std::string word; words >> word; previous = word)
        if ((word == "day" || word == "days") && !previous.empty() &&
            std::all_of(previous.begin(), previous.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
            return true;
    return false;
}

// How much a player wants to tap the control: what moves the life on first, leaving rarely, settings
// and toggles seldom.
int Weight(const kiln::Node* node)
{
    const std::string caption = Lower(Caption(node));
    const std::string name = Lower(std::string(node->getName()));
    if (Leaves(node))
        return 1;
    if (dynamic_cast<const kiln::ui::CheckBox*>(node) != nullptr ||
        dynamic_cast<const kiln::ui::Slider*>(node) != nullptr || NameHas(name, {"setting", "language"}))
        return 1;
    if (HasWord(caption, {"buy", "take", "collect", "get", "accept", "start", "continue", "new game", "ok",
                          "yes", "go", "spin", "play", "claim", "enrol", "apply", "hire", "next"}))
        return 12;
    if (dynamic_cast<const kiln::ui::TextField*>(node) != nullptr)
        return 2;
    return 4;
}

// ---- The player ---------------------------------------------------------------------------------------

struct Tapped
{
    kiln::Node* node = nullptr;
    // Where the choice came from: the tutorial or the seed.
    std::string why;
};

class FirstHour : public ::testing::TestWithParam<Life>
{
protected:
    void SetUp() override
    {
        if (Velmora::Play::Testing::kInWindow ||
            !std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/MainScene/Layer.ksb"))
            GTEST_SKIP() << "played headless on a bundle with the main layout";
        seed = GetParam().seed;
        random.seed(seed);
        folder = kFirstHour + "/seed-" + std::to_string(seed);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = folder;
        options.scale = 1.0;
        options.tutorial = true;
        options.keepArrivalDialogs = true;
        options.seed = seed;
        // Links the player follows (rating, support) open nothing outside the test.
        platform::uikit::setURLOpener(
            [this](const std::string& url)
            {
                Turn("opened " + url);
                return false;
            });
        player = Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override
    {
        platform::uikit::setURLOpener(nullptr);
        if (player == nullptr)
            return;
        std::ofstream(folder + "/turns.txt") << turns;
        if (!pngs.empty())
            EXPECT_TRUE(Velmora::Play::Testing::WriteContactSheet(
                pngs, kFirstHour + "/contact-" + std::to_string(seed) + ".png", kThumbWidth, kColumns));
    }

    std::shared_ptr<Velmora::SceneContext> Scenes() const
    {
        const Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        return root != nullptr ? root->GetSceneContext() : nullptr;
    }

    std::optional<Velmora::Scene::Location> Location() const
    {
        const auto scenes = Scenes();
        return scenes && scenes->stack ? scenes->stack->GetLocation(0) : std::nullopt;
    }

    kiln::Node* TopDialog() const
    {
        const auto scenes = Scenes();
        Velmora::Scene::DialogComponent* top =
            scenes && scenes->presenter ? scenes->presenter->GetTop() : nullptr;
        return top != nullptr ? top->getOwner() : nullptr;
    }

    // The screen as the report names it: its location and its top dialog.
    std::string ScreenName() const
    {
        const auto where = Location();
        std::string name = where ? Velmora::Scene::ToString(*where) : "NoLocation";
        if (const kiln::Node* dialog = TopDialog())
            name +=
                "+" + (dialog->getName().empty() ? std::string("Dialog") : std::string(dialog->getName()));
        return name;
    }

    // The screen's name on the contact sheet: short, the last chance's frame named after it.
    std::string Label() const
    {
        const auto where = Location();
        std::string label = where ? Short(Velmora::Scene::ToString(*where)) : "NoLocation";
        if (const kiln::Node* dialog = TopDialog())
            label += "+" + (RanOut()                    ? std::string("LastChance")
                            : dialog->getName().empty() ? std::string("Dialog")
                                                        : Short(std::string(dialog->getName())));
        return label;
    }

    kiln::Rect Screen() const
    {
        const kiln::Director* director = kiln::Director::getInstance();
        const kiln::Vec2 origin = director->getVisibleOrigin();
        const kiln::Size visible = director->getVisibleSize();
        return {origin.x, origin.y, visible.width, visible.height};
    }

    Velmora::TutorialV3::Layer* TutorialLayer() const
    {
        return dynamic_cast<Velmora::TutorialV3::Layer*>(player->Find("TutorialLayer"));
    }

    bool TutorialRunning() const
    {
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        const auto progress = game ? game->GetGame()->mainTutorialProgress : nullptr;
        return progress != nullptr && progress->IsActive();
    }

    // The game model of the life played; null before a game is opened and after it has gone.
    std::shared_ptr<Velmora::Game::Context> Model() const
    {
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        return game ? game->GetGame() : nullptr;
    }

    // The bar's value as the main screen shows it, 100 when no life is played.
    double Value(const Bar& bar) const
    {
        const auto model = Model();
        return model && model->welfare ? model->welfare->Get(bar.type).value : 100.0;
    }

    bool Keeps(const Bar& bar) const
    {
        return bar.type == Velmora::Parameter::Type::Health ? GetParam().keepsHealth : GetParam().keepsFun;
    }

    // The bar the player keeps up now, health first: one that fell below kLow, until it is back at kHigh;
    // null when none is.
    const Bar* LowBar()
    {
        for (const Bar* bar : {&kHealthBar, &kFunBar})
        {
            const double value = Value(*bar);
            bool& low = keepingUp[bar->type];
            low = Keeps(*bar) && (value < kLow || (low && value < kHigh));
        }
        for (const Bar* bar : {&kHealthBar, &kFunBar})
            if (keepingUp[bar->type])
                return bar;
        return nullptr;
    }

    // What ran out, as the last chance on top of the screen says it (each one opens for the value that
    // reached 0); none while no last chance is on top.
    std::optional<End> RanOut() const
    {
        const auto* chance = dynamic_cast<const Velmora::Insurance::PrNode*>(TopDialog());
        if (chance == nullptr)
            return std::nullopt;
        switch (chance->GetCallType())
        {
        case Velmora::Insurance::CallType::Health:
            return End::Health;
        case Velmora::Insurance::CallType::Happiness:
            return End::Happiness;
        case Velmora::Insurance::CallType::Age:
            return End::Years;
        }
        return std::nullopt;
    }

    // The values of the model that are at 0 or below, in words ("health", "happiness", "years").
    std::string Empty() const
    {
        const auto model = Model();
        std::string empty;
        const auto add = [&](bool at0, const char* what)
        {
            if (at0)
                empty += (empty.empty() ? "" : ", ") + std::string(what);
        };
        add(Value(kHealthBar) <= 0.0, "health");
        add(Value(kFunBar) <= 0.0, "happiness");
        add(model && model->lifeTime && model->lifeTime->GetLife().Get() <= 0.0, "years");
        return empty.empty() ? "nothing" : empty;
    }

    // The months of life left, 0 when no life is played.
    int MonthsLeft() const
    {
        const auto model = Model();
        return model && model->lifeTime ? static_cast<int>(model->lifeTime->GetLife().Get()) : 0;
    }

    int Age() const
    {
        const auto model = Model();
        return model && model->lifeTime ? model->lifeTime->GetAge() : 0;
    }

    // How the way of living weighs a control, as a factor of its weight: at the last chance only what lets
    // the life end when the end it is lived to has come, else only what saves it (the video); what names a
    // bar left to fall never, nor anything on that bar's screen but what leaves it; while a kept bar is low,
    // what names it first, on its screen what it offers, elsewhere what leaves.
    double Living(const kiln::Node* node)
    {
        if (const std::optional<End> ran = RanOut())
            return (*ran == GetParam().end) == Leaves(node) ? 1.0 : 0.0;
        const std::string caption = Lower(Caption(node));
        const std::optional<Velmora::Scene::Location> where = Location();
        // A life under way is continued, not started over.
        if (lifeBegun && HasWord(caption, {"new game"}))
            return 0.0;
        for (const Bar* bar : {&kHealthBar, &kFunBar})
            if (!Keeps(*bar))
            {
                if (ContainsWord(caption, bar->word))
                    return 0.0;
                if (where == bar->screen)
                    return Leaves(node) ? 1.0 : 0.0;
            }
        if (const Bar* low = LowBar())
        {
            if (ContainsWord(caption, low->word))
                return 100.0;
            if (where == low->screen)
                return Leaves(node) ? 0.1 : 8.0;
            if (where != Velmora::Scene::Location::MainScene)
                return Leaves(node) ? 8.0 : 1.0;
        }
        return 1.0;
    }

    // The shown control under `within` nearest the node (the tutorial's arrow stands beside what it points
    // at).
    kiln::Node* NearestControl(const kiln::Node* mark, kiln::Node* within) const
    {
        std::vector<kiln::Node*> controls;
        CollectControls(within, Screen(), controls);
        const kiln::Rect at = WorldBounds(mark);
        kiln::Node* nearest = nullptr;
        float best = 0.f;
        for (kiln::Node* control : controls)
        {
            const kiln::Rect box = WorldBounds(control);
            // A backdrop taking the touches around a dialog is pointed at by no arrow.
            if (InTutorialOverlay(control) ||
                box.size.width * box.size.height > 0.5f * Screen().size.width * Screen().size.height)
                continue;
            const float distance = Distance(at, box) + 1e-4f * box.size.width * box.size.height;
            if (nearest == nullptr || distance < best)
            {
                nearest = control;
                best = distance;
            }
        }
        return nearest;
    }

    // The control the tutorial asks for now: a shown message's confirm, the one control its blocker lets
    // through, the control its arrow points at, the control it lights; null when it asks for none.
    kiln::Node* TutorialTarget() const
    {
        if (kiln::Node* target = TriggerTutorialTarget())
            return target;
        Velmora::TutorialV3::Layer* layer = TutorialLayer();
        if (layer == nullptr)
            return nullptr;
        const auto confirm = [](kiln::Node* overlay) -> kiln::Node*
        {
            for (kiln::ui::Widget* button : Velmora::TutorialV3::FindConfirmButtons(overlay))
                if (button->isTouchEnabled() && Shown(button))
                    return button;
            return nullptr;
        };
        const auto blocked = [](Velmora::TutorialV3::Blocker* blocker) -> kiln::Node*
        {
            if (blocker == nullptr || !blocker->isTouchEnabled() || !Shown(blocker))
                return nullptr;
            kiln::Node* target = blocker->GetTarget();
            return target != nullptr && Shown(target) ? target : nullptr;
        };
        if (Velmora::TutorialV3::DialogLayer* overlay = layer->GetDialogLayer())
        {
            if (overlay->GetMessageLayer()->HasConfirmAction())
                if (kiln::Node* button = confirm(overlay))
                    return button;
            if (kiln::Node* target = blocked(overlay->GetBlocker()))
                return target;
        }
        if (layer->GetMessageLayer()->HasConfirmAction())
            if (kiln::Node* button = confirm(layer))
                return button;
        // Under an open dialog the screen's blocker, pointer and highlights wait: the dialog takes the
        // touches. It may have an arrow of its own, shown while the tutorial runs.
        if (kiln::Node* dialog = TopDialog())
        {
            if (kiln::Node* target = blocked(layer->GetBlocker());
                target != nullptr && Velmora::Play::Testing::Within(target, dialog))
                return target;
            kiln::Node* arrow = player->Find("Pointer", dialog->getName());
            return arrow != nullptr ? NearestControl(arrow, dialog) : nullptr;
        }
        if (kiln::Node* target = blocked(layer->GetBlocker()))
            return target;
        if (layer->GetPointer()->IsShown() && layer->GetPointer()->GetArrow() != nullptr)
            return NearestControl(layer->GetPointer()->GetArrow(), player->GetScene());
        for (kiln::Node* lit : layer->GetHighlighter()->GetNodes())
            if (TakesTaps(lit) && Shown(lit))
                return lit;
        return nullptr;
    }

    // What a triggered tutorial asks for: a shown confirm control, the one control its blocker lets
    // through, the control its arrow points at; null when none asks.
    kiln::Node* TriggerTutorialTarget() const
    {
        std::vector<Velmora::TriggerTutorial::Overlay*> overlays;
        CollectTriggerOverlays(player->GetScene(), overlays);
        // The dialogs' overlay is drawn above the screen's: it is asked first. Under an open dialog the
        // screen's overlay waits: the dialog takes the touches.
        const bool dialogOpen = TopDialog() != nullptr;
        for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        {
            Velmora::TriggerTutorial::Overlay* overlay = *it;
            if (dialogOpen && dynamic_cast<Velmora::TriggerTutorial::DialogLayer*>(overlay) == nullptr)
                continue;
            for (kiln::ui::Widget* button : overlay->GetConfirmButtons())
                if (button->isTouchEnabled() && Shown(button))
                    return button;
            const Velmora::TriggerTutorial::Blocker* blocker = overlay->GetBlocker();
            if (blocker != nullptr && blocker->isTouchEnabled() && Shown(blocker) &&
                blocker->GetTarget() != nullptr && Shown(blocker->GetTarget()))
                return blocker->GetTarget();
            const Velmora::TriggerTutorial::Pointer* pointer = overlay->GetPointer();
            if (pointer != nullptr && pointer->IsShown() && pointer->GetTarget() != nullptr &&
                Shown(pointer->GetTarget()) && TakesTaps(pointer->GetTarget()))
                return pointer->GetTarget();
        }
        return nullptr;
    }

    // Whether a triggered tutorial takes every touch now.
    bool TriggerTutorialBlocks() const
    {
        std::vector<Velmora::TriggerTutorial::Overlay*> overlays;
        CollectTriggerOverlays(player->GetScene(), overlays);
        const bool dialogOpen = TopDialog() != nullptr;
        return std::any_of(overlays.begin(), overlays.end(),
                           [&](const Velmora::TriggerTutorial::Overlay* overlay)
                           {
                               if (dialogOpen && dynamic_cast<const Velmora::TriggerTutorial::DialogLayer*>(
                                                     overlay) == nullptr)
                                   return false;
                               const Velmora::TriggerTutorial::Blocker* blocker = overlay->GetBlocker();
                               return blocker != nullptr && blocker->isTouchEnabled() && Shown(blocker);
                           });
    }

    // Whether a stage of the tutorial runs now (no day passes while one does).
    bool TutorialStageRunning() const
    {
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        const auto progress = game ? game->GetGame()->mainTutorialProgress : nullptr;
        return progress != nullptr && progress->GetRunningStage().has_value();
    }

    // Whether the tutorial takes every touch now: a player waits for its next words.
    bool TutorialBlocks() const
    {
        if (TriggerTutorialBlocks())
            return true;
        const Velmora::TutorialV3::Layer* layer = TutorialLayer();
        if (layer == nullptr)
            return false;
        const auto blocking = [](const Velmora::TutorialV3::Blocker* blocker)
        { return blocker != nullptr && blocker->isTouchEnabled() && Shown(blocker); };
        return blocking(layer->GetBlocker()) ||
               (layer->GetDialogLayer() != nullptr && blocking(layer->GetDialogLayer()->GetBlocker()));
    }

    // The next tap: the tutorial's, else one of the screen's touchables by weight and the way of living;
    // none while the tutorial blocks the screen without asking for a tap (its words are on their way).
    Tapped Choose(int waited)
    {
        if (kiln::Node* target = TutorialTarget())
            return {target, "tutorial"};
        if (TutorialBlocks() && waited < 8)
            return {};
        std::vector<kiln::Node*> touchables;
        std::vector<double> weights;
        for (kiln::Node* node :
             Check::Touchables({.root = player->GetScene(), .screen = Screen(), .pointsPerUnit = 1.f}))
            if (TakesTaps(node) && !ShowsAWait(node))
            {
                const double living = Living(node);
                if (living <= 0.0)
                    continue;
                touchables.push_back(node);
                // What was tapped already draws the player less each time.
                const auto seen = tapCounts.find(Check::NodePath(node));
                const double novelty = 1.0 / (1.0 + (seen != tapCounts.end() ? seen->second : 0));
                // The longer the player stays on a screen, the likelier they leave it.
                weights.push_back(living * (Leaves(node) ? 1.0 + sameScreen / 3.0 : Weight(node) * novelty));
            }
        if (touchables.empty())
            return {};
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        return {touchables[pick(random)], "seed"};
    }

    kiln::backend::PixelBuffer DrawNow()
    {
        FrameCapture& capture = player->GetProgram().GetCapture();
        kiln::Director* director = kiln::Director::getInstance();
        capture.Arm();
        director->setDrawingFrames(true);
        director->drawScene();
        return capture.GetPixels();
    }

    // The shown node of that path (Check::NodePath) on the running scene, or null: nodes are found again
    // after each wait, since a second of play may take them away.
    kiln::Node* FindByPath(const std::string& path) const
    {
        std::vector<kiln::Node*> stack{player->GetScene()};
        while (!stack.empty())
        {
            kiln::Node* node = stack.back();
            stack.pop_back();
            if (node == nullptr || !node->isVisible())
                continue;
            if (Check::NodePath(node) == path)
                return node;
            for (kiln::Node* child : node->getChildren())
                stack.push_back(child);
        }
        return nullptr;
    }

    // Whether a second after tapping the node of the path shows a change of the scene graph, what moves by
    // itself over the second before left out; a tap that changes no node is tried again on the drawn
    // frame. `tapped` says whether the node was still there to tap.
    bool TapShowsSomething(const std::string& path, bool* tapped)
    {
        const Check::Summary first = Check::Summarize(player->GetScene());
        const kiln::Node* dialog = TopDialog();
        player->Step(kSecond);
        const Check::Summary before = Check::Summarize(player->GetScene());
        const std::set<std::string> moving = first.Changed(before);
        // A dialog that came or went over the second took the screen the player chose from: no tap.
        kiln::Node* node = TopDialog() == dialog ? FindByPath(path) : nullptr;
        *tapped = node != nullptr && player->Tap(node);
        if (!*tapped)
            return true;
        player->Step(kSecond);
        const std::set<std::string> changed = before.Changed(Check::Summarize(player->GetScene()));
        if (std::any_of(changed.begin(), changed.end(),
                        [&](const std::string& at) { return moving.count(at) == 0; }))
            return true;
        // The same tap judged on the frame: pixels that stood still over a second and changed after it.
        const kiln::backend::PixelBuffer a = DrawNow();
        player->Step(kSecond);
        const kiln::backend::PixelBuffer b = DrawNow();
        kiln::Node* again = FindByPath(path);
        if (again == nullptr || !player->Tap(again))
            return true; // no longer on the screen: the first tap did change it
        player->Step(kSecond);
        const kiln::backend::PixelBuffer c = DrawNow();
        if (a.width != c.width || a.height != c.height || a.width != b.width || a.height != b.height)
            return true;
        const auto differs = [](const unsigned char* p, const unsigned char* q)
        { return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24; };
        const std::size_t size =
            std::min({static_cast<std::size_t>(a.data.getSize()), static_cast<std::size_t>(b.data.getSize()),
                      static_cast<std::size_t>(c.data.getSize())});
        for (std::size_t i = 0; i + 3 < size; i += 4)
            if (!differs(a.data.getBytes() + i, b.data.getBytes() + i) &&
                differs(b.data.getBytes() + i, c.data.getBytes() + i))
                return true;
        return false;
    }

    // The screen check once per screen and dialog met; a finding fails the test with where it was.
    // The main screen is checked again in each decade of the life's age, as it shows more of the life.
    void CheckScreen()
    {
        const std::string name = ScreenName();
        const bool main = Location() == Velmora::Scene::Location::MainScene && TopDialog() == nullptr;
        const std::string decade = std::to_string(Age() / 10 * 10) + "s";
        const std::string key = main ? name + " " + decade : name;
        if (checked.count(key) != 0)
            return;
        // A screen slides in over a little less than a second; one that went meanwhile is checked later.
        player->Step(kSecond);
        if (ScreenName() != name)
            return;
        checked.insert(key);
        const std::string shot =
            std::to_string(checked.size() + 10) + "-" + Label() + (main ? "-" + decade : "");
        const Velmora::Play::Testing::ScreenResult result =
            Velmora::Play::Testing::ExpectScreenPasses(*player, shot);
        if (!result.png.empty())
            pngs.push_back(result.png);
        if (!Velmora::Play::Testing::ScreenCheckFails())
            for (const Check::Finding& finding : result.findings)
                ADD_FAILURE() << "seed " << seed << ", screen " << name << ": "
                              << Check::KindName(finding.kind) << " " << finding.path << " \"" << finding.text
                              << "\" " << finding.detail << " (" << result.png << ")";
    }

    // Each tutorial text, when it first shows, names only controls the screen shows.
    void CheckTutorialTexts()
    {
        Velmora::TutorialV3::Layer* layer = TutorialLayer();
        if (layer == nullptr)
            return;
        for (Velmora::TutorialV3::MessageLayer* messages :
             {layer->GetMessageLayer(),
              layer->GetDialogLayer() ? layer->GetDialogLayer()->GetMessageLayer() : nullptr})
        {
            const std::string message = ShownMessage(messages);
            if (message.empty() || !told.insert(message).second)
                continue;
            for (const std::string& control : NamedControls(message))
                if (!ShowsWord(player->GetScene(), control))
                {
                    const std::string png = player->Screenshot("tutorial-" + std::to_string(told.size()));
                    ADD_FAILURE() << "seed " << seed << ", screen " << ScreenName() << ": \"" << message
                                  << "\" names " << control << ", which the screen does not show (" << png
                                  << ")";
                }
            // A screen named is the one shown: its texts read the name, or its singular.
            for (const std::string& screen : NamedScreens(message))
            {
                const std::string one = screen.ends_with('s') ? screen.substr(0, screen.size() - 1) : screen;
                if (!ShowsWord(player->GetScene(), screen) && !ShowsWord(player->GetScene(), one))
                {
                    const std::string png = player->Screenshot("tutorial-" + std::to_string(told.size()));
                    ADD_FAILURE() << "seed " << seed << ", screen " << ScreenName() << ": \"" << message
                                  << "\" speaks of the " << screen << ", which the screen does not show ("
                                  << png << ")";
                }
            }
        }
    }

    // Every item row shown on the screen and the item dialog open over it say what their items do; a row
    // or dialog that does not is told once.
    void CheckItemRows()
    {
        kiln::Node* list = player->Find("ListPlacement");
        if (list == nullptr && player->Find("ItemDialog") == nullptr)
            return;
        const std::vector<std::string> names = Velmora::Play::Testing::ItemNames(*player);
        const std::string screen = ScreenName();
        std::vector<std::string> silent;
        if (list != nullptr)
            silent = Velmora::Play::Testing::RowsSayingNothing(list, names);
        if (std::string dialog = Velmora::Play::Testing::DialogSayingNothing(*player, names); !dialog.empty())
            silent.push_back("the item dialog of " + dialog);
        for (const std::string& row : silent)
            if (silentRows.insert(screen + " " + row).second)
            {
                const std::string png = player->Screenshot("silent-" + std::to_string(silentRows.size()));
                ADD_FAILURE() << "seed " << seed << ", screen " << screen
                              << ": says nothing of what the item does: " << row << " (" << png << ")";
            }
    }

    // Game days a turn each, until a dialog or a tutorial message comes, the screen changes, a bar the
    // player keeps falls low or the life ends; the days passed.
    int PassDays(int days)
    {
        const std::string where = ScreenName();
        const bool low = LowBar() != nullptr;
        int passed = 0;
        for (; passed < days; ++passed)
        {
            if (TopDialog() != nullptr || TutorialTarget() != nullptr || ScreenName() != where ||
                (!low && LowBar() != nullptr))
                break;
            player->PassSeconds(1);
        }
        player->Step(kSecond / 2);
        return passed;
    }

    void Turn(const std::string& line) { turns += std::to_string(taps) + " " + line + "\n"; }

    unsigned seed = 0;
    std::mt19937 random;
    std::string folder;
    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::set<std::string> checked;
    std::set<std::string> told;
    std::set<std::string> dead;
    std::set<std::string> silentRows;
    std::set<std::string> stuckOn;
    bool lifeBegun = false;
    std::map<Velmora::Parameter::Type, bool> keepingUp;
    std::map<std::string, int> tapCounts;
    // Taps in a row on the screen of the last one, its dialogs counted with it.
    int sameScreen = 0;
    std::optional<Velmora::Scene::Location> lastScreen;
    std::vector<std::string> pngs;
    std::string turns;
    int taps = 0;
};

TEST_P(FirstHour, EveryTapShowsSomethingEveryScreenPassesTheCheckAndTheLifeEndsAsItWasLived)
{
    const Life& life = GetParam();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kConsentDialogNode) != nullptr; }))
        << "the first start opens on the consent dialog";
    player->Step(kSecond);
    int days = 0;
    int bout = 0;
    int stuck = 0;
    bool tutorialSeen = false;
    bool over = false;
    // What ran out at the last chance open now and at the latest one, the age then, and how many opened.
    std::optional<End> open;
    std::optional<End> reached;
    int age = 0;
    int chances = 0;
    // Taps since a bar the player keeps fell low.
    int keepingTaps = 0;
    while (taps < kMaxTaps && days < kMaxDays && std::chrono::steady_clock::now() - started < kMaxWall)
    {
        if (Location() == Velmora::Scene::Location::GameOverScene)
        {
            CheckScreen();
            over = true;
            break;
        }

        tutorialSeen = tutorialSeen || TutorialRunning();
        lifeBegun = lifeBegun || Model() != nullptr;
        CheckScreen();
        CheckTutorialTexts();
        CheckItemRows();
        // A last chance: what ran out is what it says; the player saves what they keep and lets the end they
        // live to come, by its decline or by looking away until its ring has run out.
        const std::optional<End> ran = RanOut();
        if (ran && ran != open)
        {
            reached = ran;
            age = Age();
            ++chances;
            Turn("last chance: " + EndName(*ran) + " ran out at " + std::to_string(age) + " on " +
                 ScreenName() + " (at 0: " + Empty() + ")");
        }
        open = ran;
        if (ran && *ran == life.end)
        {
            CheckScreen();
            if (life.answer == Answer::Decline)
            {
                std::vector<kiln::Node*> decline;
                for (kiln::Node* node : Check::Touchables(
                         {.root = player->GetScene(), .screen = Screen(), .pointsPerUnit = 1.f}))
                    if (TakesTaps(node) && Leaves(node))
                        decline.push_back(node);
                ASSERT_EQ(decline.size(), 1u) << "seed " << seed << ": the last chance lets the life end";
                Turn("declines: " + Check::NodePath(decline.front()));
                ASSERT_TRUE(player->Tap(decline.front()));
            }
            else
                Turn("looks away");
            // The game-over screen follows at once, or when the ring has run out (ten seconds and less than
            // one more).
            const bool ended = player->StepUntil(
                [&]
                { return Location() == Velmora::Scene::Location::GameOverScene && TopDialog() == nullptr; },
                (life.answer == Answer::LookAway ? 13 : 4) * kSecond);
            EXPECT_TRUE(ended) << "seed " << seed << ": the life ends on the game-over screen, not on "
                               << ScreenName() << " (" << player->Screenshot("not-over") << ")";
            if (!ended)
                break;
            continue;
        }
        // Between bouts of taps the days go by, once the tutorial lets them; a few at a time while a bar the
        // player keeps is low.
        const bool later = !TutorialRunning();
        const Bar* low = LowBar();
        keepingTaps = low != nullptr ? keepingTaps : 0;
        const bool keeping = low != nullptr && Location() != low->screen && keepingTaps < kKeepingTaps;
        const bool settled = later && Age() >= kSettledAge;
        const int bouts = !later ? kTapsPerBout : settled ? kTapsPerSettledBout : kTapsPerLaterBout;
        if (bout >= bouts && !TutorialStageRunning() && TopDialog() == nullptr &&
            TutorialTarget() == nullptr && !keeping)
        {
            const auto from = std::chrono::steady_clock::now();
            const int passed = PassDays(!later           ? kDaysPerPass
                                        : low != nullptr ? kDaysPerLowPass
                                        : settled        ? kDaysPerSettledPass
                                                         : kDaysPerLaterPass);
            days += passed;
            const long long spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from)
                    .count();
            Turn("days " + std::to_string(passed) + " in " + std::to_string(spent) + " ms on " +
                 ScreenName() + ", age " + std::to_string(Age()) + ", health " +
                 std::to_string(static_cast<int>(Value(kHealthBar))) + ", happiness " +
                 std::to_string(static_cast<int>(Value(kFunBar))) + ", months " +
                 std::to_string(MonthsLeft()));
            bout = 0;
            if (passed > 0)
                continue;
        }
        const Tapped next = Choose(stuck);
        if (next.node == nullptr)
        {
            // Nothing to tap: the screen is on its way, or only the back key leaves it.
            Turn("nothing to tap on " + ScreenName());
            if (++stuck % 12 == 0)
                player->Back();
            // Neither a tap nor the back key for half a minute: the player is stuck, told once a screen.
            if (stuck == kStuck && stuckOn.insert(ScreenName()).second)
                ADD_FAILURE() << "seed " << seed << ", screen " << ScreenName() << ": nothing to tap for "
                              << kStuck << " s, and the back key does not leave ("
                              << player->Screenshot("stuck-" + std::to_string(taps)) << ")";
            player->Step(kSecond);
            continue;
        }
        stuck = 0;
        const std::string screen = ScreenName();
        const std::optional<Velmora::Scene::Location> where = Location();
        sameScreen = where == lastScreen ? sameScreen + 1 : 0;
        lastScreen = where;
        const std::string path = Check::NodePath(next.node);
        const std::string caption = Caption(next.node);
        const bool field = dynamic_cast<const kiln::ui::TextField*>(next.node) != nullptr;
        bool tapped = false;
        const bool showed = TapShowsSomething(path, &tapped);
        ++tapCounts[path];
        // A player who taps into a text field types into it.
        if (tapped && field)
        {
            player->Type(kName);
            player->Step(kSecond / 2);
        }
        ++taps;
        ++bout;
        ++keepingTaps;
        Turn(next.why + " " + screen + " " + path + " \"" + caption + "\"" + (tapped ? "" : " (not tapped)"));
        // A dead control is told once per screen.
        if (!showed && dead.insert(screen + " " + path).second)
        {
            const std::string png = player->Screenshot("dead-" + std::to_string(taps));
            ADD_FAILURE() << "seed " << seed << ", screen " << screen << ": a tap on " << path << " \""
                          << caption << "\" changed nothing within 1 s (" << png << ")";
        }
    }
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    Turn("end after " + std::to_string(seconds) + " s, " + std::to_string(days) + " days, " +
         std::to_string(taps) + " taps, " + std::to_string(chances) + " last chances");
    EXPECT_TRUE(tutorialSeen) << "seed " << seed << ": the first start plays the tutorial";
    ASSERT_TRUE(over) << "seed " << seed << ": no game over after " << taps << " taps, " << days
                      << " days and " << seconds << " s; the last screen " << ScreenName() << " (turns in "
                      << folder << "/turns.txt)";
    ASSERT_TRUE(reached.has_value()) << "seed " << seed << ": the game over came without a last chance";
    EXPECT_EQ(EndName(*reached), EndName(life.end))
        << "seed " << seed << ": the life lived to run out of " << EndName(life.end) << " ran out of "
        << EndName(*reached) << " at " << age << ", at the last of " << chances << " last chances (turns in "
        << folder << "/turns.txt)";
}

INSTANTIATE_TEST_SUITE_P(Lives, FirstHour, ::testing::ValuesIn(kLives),
                         [](const ::testing::TestParamInfo<Life>& param)
                         {
                             std::string end = EndName(param.param.end);
                             end[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(end[0])));
                             return "Seed" + std::to_string(param.param.seed) + "To" + end;
                         });

} // namespace
