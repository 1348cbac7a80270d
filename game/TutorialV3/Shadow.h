#pragma once

// The tutorial's dimming shadow with a light window over the highlighted node, the start panel that tells
// the story of the first stage, and the start layer with the character's picture. Nodes are found by name
// on load; a missing one skips what needs it. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/PresentableNode.h"
#include "game/TutorialV3/OverlayContext.h"

namespace kiln::ui
{
class Text;
}

namespace QethGames::Kiln
{
class ISpriteAtlas;
}

namespace Velmora::TutorialV3
{

// How the start panel presents a message: the timeline it plays and whether the leader board shows.
enum class StartDialogType : int
{
    Character = 0,
    Shramp = 1,
    ShrampCenter = 2,
    CharacterStart = 3,
    CharacterLeaderBoard = 4,
};

// The timeline of a start dialog type; none for a value outside the five.
std::optional<std::string_view> StartDialogTimeline(StartDialogType type);

// A dark cover with a window of light: "Mask" and "Light" take the window's place and size, and "Fill"
// (when the layout has one) covers everything while there is no window. Timelines "Show" and "Hide"; the
// node is invisible from its load until it is shown and again once its hiding ends.
class Shadow : public kiln::ui::Widget, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Shadow* create();

    void OnLoad() override;
    // Puts the window on the node's bounds (none for null or an empty node) and shows the shadow.
    void Set(kiln::Node* node);
    // While shown, moves the window to where the node is now (a list that scrolled); nothing when it is
    // where it was.
    void Follow(kiln::Node* node);
    // Plays "Hide", then clears the window and calls the callback; nothing while hidden. Not animated:
    // the last frame of "Hide" at once, the window cleared and the callback called.
    void Hide(std::function<void()> onHidden, bool animated);

    bool IsShown() const { return shown_; }
    // The window in the mask's parent's space; zero when none.
    const kiln::Rect& GetWindow() const { return window_; }

private:
    Shadow() = default;
    void SetWindow(const kiln::Rect& window);

    kiln::Node* mask_ = nullptr;
    kiln::Node* light_ = nullptr;
    kiln::Node* fill_ = nullptr;
    kiln::Rect window_;
    bool shown_ = false;
};

// The start panel: the character with a speech panel, a skip button and the leader board.
class ShrampLayer : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static ShrampLayer* create(RequiredOverlayContext context);

    void OnLoad() override;
    void Show() override;
    void Hide(std::function<void()> onHidden) override;
    // The message of the key in "TextMessage", the type's timeline, the leader board for type 4; refused
    // (logged) for a type outside the five.
    void SetMessage(const std::string& key, StartDialogType type);

    bool IsShown() const { return shown_; }

private:
    friend struct Kiln::Creation;
    explicit ShrampLayer(RequiredOverlayContext context) : context_(std::move(context)) {}

    kiln::ui::Text* headText_ = nullptr;
    kiln::ui::Text* messageText_ = nullptr;
    kiln::Node* leaderBoard_ = nullptr;
    RequiredOverlayContext context_;
    bool shown_ = false;
};

// The character's picture ("<model>_Picture" of "TutorialGUI.plist") with a head and a details text that
// the layout fills.
class StartLayer : public Scene::PresentableNode, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static StartLayer* create(RequiredOverlayContext context);

    void OnLoad() override;
    void Show() override;
    void Hide(std::function<void()> onHidden) override;

    bool IsShown() const { return shown_; }

private:
    friend struct Kiln::Creation;
    explicit StartLayer(RequiredOverlayContext context) : context_(std::move(context)) {}

    kiln::ui::Text* headText_ = nullptr;
    kiln::ui::Text* detailsText_ = nullptr;
    RequiredOverlayContext context_;
    bool shown_ = false;
};

// The tutorial's picture sheet through the "$0.png" format ("Jordan_Picture" is "Jordan_Picture.png").
std::shared_ptr<QethGames::Kiln::ISpriteAtlas> CreatePictureAtlas();

} // namespace Velmora::TutorialV3
