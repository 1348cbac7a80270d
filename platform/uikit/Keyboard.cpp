/*
 * Simulates the system keyboard with one shared state: height, visibility, screen rectangle and
 * observer list. Showing or hiding flips the visible flag, derives the begin and end frames from
 * screen and height, then posts the will and did notifications in registration order. Changing the
 * height or screen posts nothing; later frames are computed from the new values.
 */
#include "platform/uikit/Keyboard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::uikit
{

namespace
{

struct Registration
{
    std::uint64_t id;
    const void* observer;
    KeyboardObserver callback;
};

struct KeyboardState
{
    std::vector<Registration> registrations;
    std::uint64_t nextId = 1;
    double height = 0;
    bool visible = false;
    CGRect screen = makeRect(0, 0, 414, 896);
};

KeyboardState& state()
{
    static KeyboardState keyboard;
    return keyboard;
}

// Below the screen, and resting on its bottom edge.
CGRect hiddenFrame()
{
    const CGRect& screen = state().screen;
    return makeRect(0, screen.size.height, screen.size.width, state().height);
}

CGRect shownFrame()
{
    const CGRect& screen = state().screen;
    // With the default 414 by 896 screen and a height of 300, y is 596; at height 0 this equals
    // the hidden frame.
    return makeRect(0, screen.size.height - state().height, screen.size.width, state().height);
}

} // namespace

void addKeyboardObserver(const void* observer, KeyboardObserver callback)
{
    KeyboardState& keyboard = state();
    keyboard.registrations.push_back({keyboard.nextId++, observer, std::move(callback)});
}

void removeKeyboardObserver(const void* observer)
{
    std::erase_if(state().registrations,
                  [observer](const Registration& r) { return r.observer == observer; });
}

void postKeyboardNotification(const KeyboardNotification& notification)
{
    // Iterates over a copy, because a callback may add or remove observers and so change the live
    // list. Observers added during a post wait for the next one.
    const std::vector<Registration> snapshot = state().registrations;
    for (const Registration& registration : snapshot)
    {
        const auto& current = state().registrations;
        // Skips a registration that an earlier callback removed. Matching by id, not pointer,
        // keeps an observer that re-registered from being called through its old entry.
        const bool present = std::any_of(current.begin(), current.end(),
                                         [&](const Registration& r) { return r.id == registration.id; });
        if (present && registration.callback)
            registration.callback(notification);
    }
}

void setKeyboardHeight(double points)
{
    state().height = std::max(points, 0.0);
}

double keyboardHeight()
{
    return state().height;
}

void showSystemKeyboard()
{
    if (state().visible)
        return;
    // Set before posting, so a callback that asks to show again returns at the check above instead
    // of recursing.
    state().visible = true;
    const CGRect begin = hiddenFrame();
    const CGRect end = shownFrame();
    postKeyboardNotification({UIKeyboardWillShowNotification, begin, end, kKeyboardAnimationDuration});
    postKeyboardNotification({UIKeyboardDidShowNotification, begin, end, kKeyboardAnimationDuration});
}

void hideSystemKeyboard()
{
    if (!state().visible)
        return;
    state().visible = false;
    const CGRect begin = shownFrame();
    const CGRect end = hiddenFrame();
    postKeyboardNotification({UIKeyboardWillHideNotification, begin, end, kKeyboardAnimationDuration});
    postKeyboardNotification({UIKeyboardDidHideNotification, begin, end, kKeyboardAnimationDuration});
}

bool isSystemKeyboardVisible()
{
    return state().visible;
}

CGRect mainScreenBounds()
{
    return state().screen;
}

void setMainScreenBounds(CGRect bounds)
{
    state().screen = bounds;
}

} // namespace platform::uikit
