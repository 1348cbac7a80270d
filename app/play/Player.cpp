#include "app/play/Player.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/linux/FrameCapture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "engine/startup/Startup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "framework/Utils/Randomizer.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/foundation/TimeZone.h"
#include "platform/http/Http.h"
#include "platform/uikit/EAGLView.h"

namespace Velmora::Play
{
namespace
{
// The finger the player puts down (SDL's touch device and finger numbers).
constexpr SDL_TouchID kTouchDevice = 1;
constexpr SDL_FingerID kFinger = 0;
// The stand-in ad client's skip button on an interstitial's card.
constexpr std::string_view kAdSkipButton = "AdSkipButton";

long long RealMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When the process began: the parts a test forks share it.
const long long kProcessStart = RealMicroseconds();
// The device's date where the last program left it.
long long s_lastDevice = 0;
// Whether a player's program runs.
bool s_playing = false;

// The device's date (see DeviceSeconds), in microseconds.
long long DeviceMicroseconds()
{
    if (s_playing)
        return platform::foundation::systemWallClock()->microseconds();
    // Midway between noon in the local zone and noon in UTC on the day the process began: at least five
    // hours from midnight in both (the game counts some days locally, some in UTC), in every zone.
    const auto zone = platform::foundation::systemTimeZone();
    std::tm noon = zone->toLocal(kProcessStart / 1000000);
    noon.tm_hour = 12;
    noon.tm_min = 0;
    noon.tm_sec = 0;
    noon.tm_isdst = -1;
    const long long localNoon = zone->fromLocal(noon);
    return std::max((localNoon + noon.tm_gmtoff / 2) * 1000000, s_lastDevice);
}

bool Shown(const kiln::Node* node)
{
    for (; node != nullptr; node = node->getParent())
    {
        if (!node->isVisible())
            return false;
    }
    return true;
}

kiln::Node* FindShown(kiln::Node* node, std::string_view name)
{
    if (node == nullptr || !node->isVisible())
        return nullptr;
    if (node->getName() == name)
        return node;
    for (kiln::Node* child : node->getChildren())
    {
        if (kiln::Node* found = FindShown(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

double PlayScale()
{
    const char* asked = std::getenv("VELMORA_PLAY_SCALE");
    if (asked == nullptr)
        return 3.0;
    char* end = nullptr;
    const double scale = std::strtod(asked, &end);
    if (end == asked || *end != '\0' || !(scale >= 1.0 && scale <= 4.0))
    {
        kiln::log("PLAY: VELMORA_PLAY_SCALE=\"{}\" is no scale from 1 to 4; the players play at 3", asked);
        return 3.0;
    }
    return scale;
}

std::string PlayScreens(const std::string& folder)
{
    const double scale = PlayScale();
    if (scale == 3.0)
        return folder;
    const int whole = static_cast<int>(scale);
    return folder + "/" + (whole == scale ? std::to_string(whole) : std::to_string(scale)) + "x";
}

std::unique_ptr<Player> Player::Start(AppDelegate::Screens screens, PlayerOptions options)
{
    std::unique_ptr<Player> player(new Player());
    player->options_ = std::move(options);
    if (!(player->options_.scale > 0.0))
    {
        player->options_.scale = PlayScale();
        if (!player->options_.screens.empty())
            player->options_.screens = PlayScreens(player->options_.screens);
    }
    if (!player->options_.bundle.empty())
        platform::filesystem::setResourceRoot(player->options_.bundle);
    platform::filesystem::setDocumentsDirectory(player->options_.saveFolder);
    kiln::FileUtils::destroyInstance();
    if (!player->options_.language.empty())
        platform::foundation::setPreferredLanguages({player->options_.language});
    // Every random source the program draws from starts from the seed: the engine's, the C library's and
    // each randomizer's, whose seeds come one after another from it.
    const unsigned seed = player->options_.seed;
    kiln::utils::getRandomEngine().seed(seed);
    std::srand(seed);
    QethGames::Utils::SetSeedSource([seeds = std::mt19937(seed)]() mutable { return seeds(); });
    // Textures asked for in the background are decoded at once: each completes at the next frame, not at
    // whichever frame the loader thread happens to finish it.
    kiln::TextureCache::setDecodingOnCaller(true);

    ProgramOptions program;
    program.width = player->options_.width;
    program.height = player->options_.height;
    program.scale = player->options_.scale;
    program.headless = !player->options_.window;
    program.date = DeviceMicroseconds();
    player->finishTutorial_ = screens.finishTutorial;
    player->program_ = Program::Start(program, std::move(screens), Program::Clock::Stepped);
    if (player->program_ == nullptr)
        return nullptr;
    s_playing = true;
    return player;
}

Player::~Player()
{
    if (program_ != nullptr)
        s_lastDevice = platform::foundation::systemWallClock()->microseconds();
    s_playing = false;
    program_.reset();
    if (!options_.bundle.empty())
        platform::filesystem::setResourceRoot("");
    platform::filesystem::setDocumentsDirectory("");
    kiln::FileUtils::destroyInstance();
    if (!options_.language.empty())
        platform::foundation::resetPreferredLanguages();
    QethGames::Utils::SetSeedSource(nullptr);
    kiln::TextureCache::setDecodingOnCaller(false);
}

long long Player::DeviceSeconds()
{
    return DeviceMicroseconds() / 1000000;
}

void Player::DeviceDateReached(long long seconds)
{
    s_lastDevice = std::max(s_lastDevice, seconds * 1000000);
}

void Player::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Turn(0.0);
}

void Player::Turn(double seconds)
{
    // Headless, only the frames of screenshots are drawn unless every one is asked for; a window shows
    // every one.
    // The local time source answers on the network worker at once: its replies are handed over before the
    // turn, at the same frame each run, not at whichever the worker reaches them by (bounded).
    const auto asked = std::chrono::steady_clock::now();
    while (platform::http::localClockRequestsUnderWay() > 0 &&
           std::chrono::steady_clock::now() - asked < std::chrono::seconds(1))
        std::this_thread::yield();
    kiln::Director* director = kiln::Director::getInstance();
    const bool drawn = options_.window || options_.drawEveryFrame || drawing_;
    director->setDrawingFrames(drawn);
    if (seconds > 0.0)
        program_->Turn(seconds);
    else
        program_->Turn();
    // The program may have ended within the turn, the director with it.
    if (kiln::Director::hasInstance())
        kiln::Director::getInstance()->setDrawingFrames(true);
}

void Player::PassSeconds(int seconds)
{
    for (int i = 0; i < seconds; ++i)
    {
        SkipInterstitial();
        Turn(1.0);
    }
}

bool Player::StepUntil(const std::function<bool()>& done, int frames)
{
    // Frames that are not drawn pass faster than the display shows them, and a request on the network
    // worker takes its own time: while one is under way the wait lasts at least as long as the frames would
    // on the display, the frames beyond the count at the display's pace. Without one (textures are decoded
    // at once) the count and one frame more, for what the last reply handed over, are the whole wait, so
    // that it lasts as many frames each run.
    const auto start = std::chrono::steady_clock::now();
    const auto shown = std::chrono::duration<double>(frames / 60.0);
    bool lastFrame = false;
    for (int i = 0;; ++i)
    {
        if (done())
            return true;
        if (i >= frames)
        {
            if (platform::http::requestsUnderWay() == 0)
            {
                if (lastFrame)
                    break;
                lastFrame = true;
            }
            else if (std::chrono::steady_clock::now() - start >= shown)
                break;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
        }
        Turn(0.0);
    }
    return done();
}

bool Player::WaitFor(std::string_view name, int frames)
{
    if (StepUntil([&] { return Find(name) != nullptr; }, frames))
        return true;
    kiln::log("PLAY: {} is not shown after {} frames", name, frames);
    return false;
}

kiln::Scene* Player::GetScene() const
{
    return kiln::Director::getInstance()->getRunningScene();
}

kiln::Node* Player::Find(std::string_view name) const
{
    return FindShown(GetScene(), name);
}

kiln::Node* Player::Find(std::string_view name, std::string_view within) const
{
    kiln::Node* outer = FindShown(GetScene(), within);
    return outer != nullptr ? FindShown(outer, name) : nullptr;
}

std::string Player::Text(const kiln::Node* node)
{
    if (const auto* label = dynamic_cast<const kiln::Label*>(node))
        return label->getString();
    if (const auto* text = dynamic_cast<const kiln::ui::Text*>(node))
        return text->getString();
    if (const auto* button = dynamic_cast<const kiln::ui::Button*>(node))
        return button->getTitleText();
    if (const auto* bitmapText = dynamic_cast<const kiln::ui::TextBMFont*>(node))
        return bitmapText->getString();
    if (const auto* field = dynamic_cast<const kiln::ui::TextField*>(node))
        return field->getString();
    return {};
}

bool Player::ViewPoint(const kiln::Node* node, double* x, double* y) const
{
    kiln::Director* director = kiln::Director::getInstance();
    const kiln::GLView* view = director->getOpenGLView();
    platform::uikit::KLEAGLView* platformView = program_->GetView();
    if (view == nullptr || platformView == nullptr)
        return false;
    const kiln::Size& size = node->getContentSize();
    const kiln::Vec2 world = node->convertToWorldSpace(kiln::Vec2(size.width / 2, size.height / 2));
    // The scenes are flat: a design point's UI point has its height from the top.
    const kiln::Vec2 ui(world.x, view->getDesignResolutionSize().height - world.y);
    const kiln::Vec2 back = director->convertToGL(ui);
    if (std::abs(back.x - world.x) > 0.5f || std::abs(back.y - world.y) > 0.5f)
        return false;
    const double contentScale = platformView->contentScaleFactor();
    *x = (ui.x * view->getScaleX() + view->getViewportRect().origin.x) / contentScale;
    *y = (ui.y * view->getScaleY() + view->getViewportRect().origin.y) / contentScale;
    const auto& frame = platformView->frame();
    return *x >= 0 && *y >= 0 && *x < frame.size.width && *y < frame.size.height;
}

bool Player::OnScreen(std::string_view name) const
{
    const kiln::Node* node = Find(name);
    double x = 0;
    double y = 0;
    return node != nullptr && ViewPoint(node, &x, &y);
}

bool Player::Tap(const kiln::Node* node)
{
    if (node == nullptr)
    {
        kiln::log("PLAY: tap: no node");
        return false;
    }
    if (!Shown(node))
    {
        kiln::log("PLAY: tap: {} is hidden", node->getName());
        return false;
    }
    if (node->getName() != kAdSkipButton)
        SkipInterstitial();
    double x = 0;
    double y = 0;
    if (!ViewPoint(node, &x, &y))
    {
        kiln::log("PLAY: tap: the middle of {} is off the screen", node->getName());
        return false;
    }
    Finger(SDL_FINGERDOWN, x, y);
    Step();
    Finger(SDL_FINGERUP, x, y);
    Step();
    return true;
}

void Player::SkipInterstitial()
{
    if (options_.keepAds)
        return;
    if (const kiln::Node* skip = Find(kAdSkipButton))
        (void)Tap(skip);
}

bool Player::Tap(std::string_view name)
{
    kiln::Node* node = Find(name);
    if (node == nullptr)
    {
        kiln::log("PLAY: tap: no {} is shown", name);
        return false;
    }
    return Tap(node);
}

bool Player::Hold(const kiln::Node* node, int frames, const std::function<void()>& held)
{
    double x = 0;
    double y = 0;
    if (node == nullptr || !Shown(node) || !ViewPoint(node, &x, &y))
    {
        kiln::log("PLAY: hold: {} is not on the screen", node != nullptr ? node->getName() : "no node");
        return false;
    }
    Finger(SDL_FINGERDOWN, x, y);
    for (int i = 1; i <= frames; ++i)
    {
        Step();
        if (i % 6 == 0)
            Finger(SDL_FINGERMOTION, (i / 6) % 2 == 0 ? x : x + 2.0, y);
    }
    if (held)
        held();
    Finger(SDL_FINGERUP, x, y);
    Step();
    return true;
}

bool Player::Drag(const kiln::Node* node, double dy, int frames)
{
    return Drag(node, 0.0, dy, frames);
}

bool Player::Drag(const kiln::Node* node, double dx, double dy, int frames)
{
    double x = 0;
    double y = 0;
    if (node == nullptr || !Shown(node) || !ViewPoint(node, &x, &y) || frames < 1)
    {
        kiln::log("PLAY: drag: {} is not on the screen", node != nullptr ? node->getName() : "no node");
        return false;
    }
    Finger(SDL_FINGERDOWN, x, y);
    for (int i = 1; i <= frames; ++i)
    {
        Step();
        Finger(SDL_FINGERMOTION, x + dx * i / frames, y + dy * i / frames);
    }
    Step();
    Finger(SDL_FINGERUP, x + dx, y + dy);
    Step();
    return true;
}

void Player::Back()
{
    SDL_Event events[2] = {};
    for (SDL_Event& event : events)
    {
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    }
    events[0].type = SDL_KEYDOWN;
    events[0].key.state = SDL_PRESSED;
    events[1].type = SDL_KEYUP;
    events[1].key.state = SDL_RELEASED;
    Deliver(events, 2);
    Step();
}

void Player::Type(std::string_view text, int erase)
{
    std::vector<SDL_Event> events;
    for (int press = 0; press < erase; ++press)
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        {
            SDL_Event event = {};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_BACKSPACE;
            event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
            events.push_back(event);
        }
    // In pieces that fit an event's text, whole characters each.
    while (!text.empty())
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        std::size_t length = std::min(text.size(), sizeof event.text.text - 1);
        while (length < text.size() && length > 0 &&
               (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        if (length == 0)
            break;
        std::memcpy(event.text.text, text.data(), length);
        events.push_back(event);
        text.remove_prefix(length);
    }
    Deliver(events.data(), static_cast<int>(events.size()));
    Step();
}

bool Player::FinishTutorial()
{
    return finishTutorial_ && finishTutorial_(GetScene());
}

void Player::Close()
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Deliver(&event, 1);
    if (program_->GetWindow() != nullptr)
        Step();
}

void Player::LeaveAndReturn()
{
    for (const Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED})
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        Deliver(&event, 1);
        Step();
    }
}

void Player::Finger(std::uint32_t type, double x, double y)
{
    const auto& frame = program_->GetView()->frame();
    SDL_Event event = {};
    event.type = type;
    event.tfinger.touchId = kTouchDevice;
    event.tfinger.fingerId = kFinger;
    event.tfinger.x = static_cast<float>(x / frame.size.width);
    event.tfinger.y = static_cast<float>(y / frame.size.height);
    event.tfinger.pressure = 1.f;
    Deliver(&event, 1);
}

void Player::Deliver(SDL_Event* events, int count)
{
    if (program_->GetWindow() != nullptr)
    {
        // Into the window's queue: the view polls them at the next turn.
        for (int i = 0; i < count; ++i)
            SDL_PushEvent(&events[i]);
        return;
    }
    program_->GetView()->handleEvents(events, static_cast<std::size_t>(count));
}

std::string Player::Screenshot(const std::string& name)
{
    return Screenshot(name, [] { return true; }).value_or(std::string());
}

std::optional<std::string> Player::Screenshot(const std::string& name, const std::function<bool()>& shows)
{
    std::error_code error;
    std::filesystem::create_directories(options_.screens, error);
    const std::string path = options_.screens + "/" + name + ".png";
    FrameCapture& capture = program_->GetCapture();
    const int drawn = capture.GetFramesDrawn();
    capture.Arm();
    // Asked as the frame read back is drawn (a turn may draw two): its running scene is the one drawn.
    std::optional<bool> shown;
    kiln::EventDispatcher* events = kiln::Director::getInstance()->getEventDispatcher();
    const auto ask = [&](kiln::EventCustom*)
    {
        if (!shown)
            shown = shows();
    };
    kiln::EventListenerCustom* listener =
        events->addCustomEventListener(kiln::Director::EVENT_AFTER_DRAW, ask);
    drawing_ = true;
    const bool shot = StepUntil([&] { return capture.GetFramesDrawn() > drawn; }, 4);
    drawing_ = false;
    // The program may have ended within a turn, the director with it.
    if (kiln::Director::hasInstance())
        kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    if (!shot)
    {
        kiln::log("PLAY: screenshot {}: no frame was drawn", name);
        return std::string();
    }
    if (!shown.value_or(false))
    {
        (void)capture.TakePixels(); // the frame is dropped
        return std::nullopt;
    }
    // Visits run side by side and some share a screen's name: the picture is written aside, then moved
    // into place whole, so a reader never meets a half-written one.
    const std::string partial = path + "." + std::to_string(::getpid()) + ".part";
    // Written, the frame is not kept: a picture of the screen is as large as a screen's drawable.
    if (!kiln::writePng(partial, capture.TakePixels()))
        return std::string();
    std::filesystem::rename(partial, path, error);
    if (error)
    {
        kiln::log("PLAY: screenshot {}: {}", name, error.message());
        std::filesystem::remove(partial, error);
        return std::string();
    }
    return path;
}

} // namespace Velmora::Play
