#pragma once

#include <functional>
#include <string_view>

#include "platform/uikit/Geometry.h"

// Keyboard notifications and the system keyboard.
//
// The system keyboard slides in from below the main screen when a text-input view becomes first
// responder and out again when it resigns, posting will-show and did-show, or will-hide and did-hide, to
// the keyboard observers. Its frames are in screen points, origin at the top left. Its height is 0 by
// default (a desktop's hardware keyboard covers nothing of the screen); tests and embedders set another.
// Main thread only.
namespace platform::uikit
{

inline constexpr std::string_view UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr std::string_view UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr std::string_view UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr std::string_view UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

struct KeyboardNotification
{
    std::string_view name;
    CGRect frameBegin;            // UIKeyboardFrameBeginUserInfoKey
    CGRect frameEnd;              // UIKeyboardFrameEndUserInfoKey
    double animationDuration = 0; // UIKeyboardAnimationDurationUserInfoKey
};

using KeyboardObserver = std::function<void(const KeyboardNotification& notification)>;

// Observers are called in registration order; one removed meanwhile is not called any more.
void addKeyboardObserver(const void* observer, KeyboardObserver callback);
void removeKeyboardObserver(const void* observer);
void postKeyboardNotification(const KeyboardNotification& notification);

inline constexpr double kKeyboardAnimationDuration = 0.25;
void setKeyboardHeight(double points);
double keyboardHeight();

// The system keyboard: showing it while shown, or hiding it while hidden, posts nothing.
void showSystemKeyboard();
void hideSystemKeyboard();
bool isSystemKeyboardVisible();

// The main screen's bounds in points (414 x 896 until set); its scale comes from platform/uiscreen.
CGRect mainScreenBounds();
void setMainScreenBounds(CGRect bounds);

} // namespace platform::uikit
