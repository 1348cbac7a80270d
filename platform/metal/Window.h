#pragma once

// A desktop window with an OpenGL 4.5 (compatibility) context, through SDL2. An OpenGL device made on
// it draws into its drawables as headless, and presenting a drawable blits it into the window (scaled to
// the window's drawable size) and shows it; a drawable of the window's size on a framebuffer-only layer
// is the window's back buffer itself, drawn straight into and shown without a copy. Where the window
// system copies a part of the back buffer to the screen (X11 with GLX_MESA_copy_sub_buffer), a frame that
// changed in part is blitted and shown in that part alone, without a swap; the back buffer then keeps the
// whole frame from one present to the next, and a part of a frame of the window's own size may be drawn
// straight into it (drawsPartsInBack) and shown without the blit.
//
//   auto window = platform::metal::Window::create("Velmora", 414, 896);   // null without a display
//   auto device = platform::metal::createOpenGLDevice(window);
//   layer->setDevice(device);
//   layer->setWindow(window);
//
// The window's events are the caller's (SDL_PollEvent on the main thread). Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/metal/Metal.h"

struct SDL_Window;

namespace platform::metal
{

class Window
{
public:
    // Null (logged) when SDL has no display or the window or its context cannot be made.
    static std::shared_ptr<Window> create(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return _window; }
    // The size of the window's framebuffer in pixels.
    Size drawableSize() const;
    // 0 presents at once, 1 waits for the display's refresh (every frame is then shown whole: a part
    // is copied to the screen without waiting).
    void setSwapInterval(int interval);

    // Keep a copy of every presented frame as the window shows it (RGBA8, rows top first), read from the
    // window's framebuffer.
    void setKeepsPresentedFrame(bool keeps) { _keepsPresentedFrame = keeps; }
    const std::vector<std::uint8_t>& presentedFrame() const { return _presentedFrame; }
    Size presentedFrameSize() const { return _presentedFrameSize; }

    // Whether the window can show a part of a frame on its own; presents that did so since it was made.
    bool showsParts() const { return _copySubBuffer != nullptr; }
    std::uint64_t partsShown() const { return _partsShown; }
    // Of those, the parts drawn straight into the back buffer.
    std::uint64_t partsDrawnInBack() const { return _partsDrawnInBack; }

    // Internal to the layer: makes the window's context current; shows a GL texture of the given size
    // (0: the back buffer, drawn already). `changed` holds every texel (rows top first) that differs from
    // what the same texture held when last presented; unset: any may. A part is shown alone only when
    // the last present showed the same texture at the same window size; anything else is shown whole.
    // Texture 0 with `changed` set: the back buffer, holding the frame last shown, was drawn over in that
    // part alone, as drawsPartsInBack allowed; the part is shown and the window goes on showing the
    // frame of the texture it showed.
    bool makeCurrent();
    void present(unsigned int texture, std::size_t width, std::size_t height,
                 const std::optional<ScissorRect>& changed = std::nullopt);
    // Whether the next frame of this texture, changed in part, may be drawn straight into the back
    // buffer: it holds the frame of that texture last shown (no swap since), at the texture's own size.
    bool drawsPartsInBack(unsigned int texture, std::size_t width, std::size_t height) const;

private:
    Window() = default;
    void keepPresentedFrame(Size size);
    void findPartCopy();
    // A part of a frame of this size may be shown alone: the last present was of that size to this target.
    bool showsPartOf(Size size, Size target) const;

    // glXCopySubBufferMESA: the window's pixels from x, y (rows from the bottom) copied to the screen.
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    CopySubBuffer _copySubBuffer = nullptr;
    void* _display = nullptr;
    unsigned long _drawable = 0;
    // What the last present showed; whether the back buffer still holds all of it (no swap since).
    unsigned int _shownTexture = 0;
    Size _shownTextureSize;
    Size _shownTarget;
    bool _backHoldsShown = false;
    int _swapInterval = 0;
    std::uint64_t _partsShown = 0;
    std::uint64_t _partsDrawnInBack = 0;

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // the SDL GL context
    unsigned int _readFramebuffer = 0;
    bool _keepsPresentedFrame = false;
    std::vector<std::uint8_t> _presentedFrame;
    Size _presentedFrameSize;
};

} // namespace platform::metal
