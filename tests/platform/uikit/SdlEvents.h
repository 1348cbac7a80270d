/*
 * Builds single SDL events from zeroed structures, filling in only the fields given here, so the
 * rest read as zero.
 */
#pragma once

// Window events made by hand, for feeding the platform view without a window.

#include <SDL.h>

#include <cstring>

namespace platform::uikit::test
{

// Position is a fraction of the view from 0 to 1, as SDL reports touches. The touch device is the
// same for every finger, so fingers differ by id alone.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float pressure = 0)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = pressure;
    return event;
}

// Passing SDL_TOUCH_MOUSEID as which marks an event that SDL made from a touch.
inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The state is a mask of the buttons held during the motion; 0 means none.
inline SDL_Event mouseMotion(int x, int y, Uint32 state)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL_TEXTINPUT or SDL_TEXTEDITING with the text (cut to the event's room).
inline SDL_Event textEvent(Uint32 type, const char* text)
{
    // Zeroing matters here: strncpy adds no terminator when it cuts the text, so the last byte
    // must already be 0.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    else
        std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
    return event;
}

inline SDL_Event key(SDL_Keycode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    return event;
}

} // namespace platform::uikit::test
