/*
 * Creates a window with an OpenGL context and puts finished frames on the screen, either by a
 * whole blit and a buffer swap or by copying just the changed rectangle. create() sets up SDL, the
 * window and the context in that order, then probes for the partial copy. present() picks the path
 * by comparing the new frame with what the previous one recorded: texture, sizes, and whether the
 * back buffer still holds the picture. A swap ends that last state and a partial blit brings it
 * back. present() issues GL calls without making the context current, so the caller does that
 * first.
 */
#include "platform/metal/Window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/metal/LayerLog.h"

namespace platform::metal
{

std::shared_ptr<Window> Window::create(const std::string& title, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        layerLog(std::string("METAL: no window: ") + SDL_GetError());
        return nullptr;
    }
    // These attributes have to be set before SDL_CreateWindow, because the window's pixel format
    // is chosen from them; set later, they would not reach this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and stencil for passes drawn straight into the window (MetalLayer::setWindow).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // From here on the object owns the SDL subsystem reference, so each early return below runs
    // the destructor, which releases whatever exists so far. The failed init above returns before
    // this point and has nothing to release. The constructor is private, hence new rather than
    // std::make_shared.
    std::shared_ptr<Window> window(new Window());
    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window == nullptr)
    {
        layerLog(std::string("METAL: no window: ") + SDL_GetError());
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr)
    {
        layerLog(std::string("METAL: no OpenGL context for the window: ") + SDL_GetError());
        return nullptr;
    }
    // Agrees with the initial 0 of _swapInterval, which showsPartOf() reads.
    SDL_GL_SetSwapInterval(0);
    // Has to follow context creation: the probe asks for the current GLX context, and
    // SDL_GL_CreateContext has just made ours current.
    window->findPartCopy();
    return window;
}

namespace
{
// Compares whole space-separated names, since a plain substring search would also accept a longer
// name that merely begins with the wanted one. A null list counts as empty and gives false.
bool hasWord(const char* list, std::string_view word)
{
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty())
    {
        // For the last word find() returns npos, which min() turns into the length of what
        // remains.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == word)
            return true;
        // Skips the word and its space. After the last word there is no space, and remove_prefix
        // beyond the end is undefined, so the step is capped.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}
} // namespace

// Only a GLX context on an X11 window: SDL may have made an EGL one, where the GLX entry points do not
// apply even when they resolve.
void Window::findPartCopy()
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    using CurrentContext = void* (*)();
    using Extensions = const char* (*)(Display*, int);
    const auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    void* copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    Display* display = info.info.x11.display;
    // The order matters: the pointers are checked before they are called. With an EGL context
    // current() gives null, and _copySubBuffer then stays null, which makes showsPartOf() false
    // and every present a whole one.
    if (current == nullptr || extensions == nullptr || copy == nullptr || display == nullptr ||
        current() == nullptr ||
        !hasWord(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return;
    _copySubBuffer = reinterpret_cast<CopySubBuffer>(copy);
    _display = display;
    _drawable = info.info.x11.window;
}

Window::~Window()
{
    // The framebuffer goes first because deleting it needs the current context, then the context,
    // then the window it draws to. Members still null after a create() that stopped halfway are
    // skipped.
    if (_context != nullptr)
    {
        if (_readFramebuffer != 0 && makeCurrent())
            glDeleteFramebuffers(1, &_readFramebuffer);
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr)
        SDL_DestroyWindow(_window);
    // Balances the SDL_InitSubSystem in create(); SDL counts these, so other users of video keep
    // it running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With no subsystem left, SDL ends too: only that closes its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

Size Window::drawableSize() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {static_cast<std::size_t>(std::max(width, 0)), static_cast<std::size_t>(std::max(height, 0))};
}

void Window::setSwapInterval(int interval)
{
    // The interval belongs to the current context, so that is set first. The value is recorded
    // only when SDL accepts it, so showsPartOf() judges by the interval really in force.
    if (makeCurrent() && SDL_GL_SetSwapInterval(interval) == 0)
        _swapInterval = interval;
}

// Reads the back buffer, so present() calls it before a swap, after which the buffer's content is
// undefined. On the partial paths no swap follows and the order is free.
void Window::keepPresentedFrame(Size size)
{
    if (!_keepsPresentedFrame)
        return;
    _presentedFrame.assign(size.width * size.height * 4, 0);
    _presentedFrameSize = size;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Tightly packed rows, matching the width * 4 bytes per row that the buffer is sized for and
    // the flip below steps by.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height), GL_RGBA,
                 GL_UNSIGNED_BYTE, _presentedFrame.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    // Rows come bottom first: turn them to top first.
    const std::size_t row = size.width * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows in pairs from the outside in. With height 5, rows 0 and 4 then 1 and 3 trade
    // places, and row 2 stays.
    for (std::size_t y = 0; y < size.height / 2; ++y)
    {
        std::uint8_t* top = _presentedFrame.data() + y * row;
        std::uint8_t* bottom = _presentedFrame.data() + (size.height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
}

bool Window::makeCurrent()
{
    return _context != nullptr && SDL_GL_MakeCurrent(_window, _context) == 0;
}

namespace
{
// The window's pixels (x, y from the bottom) that a blit of the whole texture onto the whole target
// changes where the texels in `changed` (rows top first) change: a scaled blit filters, so a texel's
// reach and the rounding go around it.
ScissorRect shownPart(const ScissorRect& changed, Size texture, Size target)
{
    // Nothing changed means an empty rectangle; an empty texture is also stopped here, before the
    // scale divides by its size.
    if (changed.width == 0 || changed.height == 0 || texture.width == 0 || texture.height == 0)
        return {};
    const bool same = texture.width == target.width && texture.height == target.height;
    const double reach = same ? 0.0 : 1.0;
    const double sx = static_cast<double>(target.width) / static_cast<double>(texture.width);
    const double sy = static_cast<double>(target.height) / static_cast<double>(texture.height);
    const auto outwards = [&](double from, double to, double scale, std::size_t limit)
    {
        // Example: a 100-wide texture on a 200-wide target with texels 10 to 15 changed gives low
        // = floor(9 * 2) - 1 = 17 and high = ceil(16 * 2) + 1 = 33. At equal sizes reach is 0 and
        // the edges stay 10 and 15.
        const double low = std::floor((from - reach) * scale) - reach;
        const double high = std::ceil((to + reach) * scale) + reach;
        const auto clamp = [&](double v)
        { return static_cast<std::size_t>(std::clamp(v, 0.0, double(limit))); };
        return std::pair{clamp(low), clamp(high)};
    };
    const auto [left, right] = outwards(static_cast<double>(changed.x),
                                        static_cast<double>(changed.x + changed.width), sx, target.width);
    const auto [top, bottom] = outwards(static_cast<double>(changed.y),
                                        static_cast<double>(changed.y + changed.height), sy, target.height);
    if (right <= left || bottom <= top)
        return {};
    // Turns top-first rows into bottom-first ones: on a target 200 high, top 17 and bottom 33
    // become y = 167 with height 16.
    return {left, target.height - bottom, right - left, bottom - top};
}
} // namespace

bool Window::showsPartOf(Size size, Size target) const
{
    return _copySubBuffer != nullptr && _swapInterval == 0 && _shownTextureSize.width == size.width &&
           _shownTextureSize.height == size.height && _shownTarget.width == target.width &&
           _shownTarget.height == target.height;
}

// True only after a partial blit has refilled the back buffer: the first whole present swaps, the
// next partial one blits everything into the back, and from then on parts may be drawn there.
bool Window::drawsPartsInBack(unsigned int texture, std::size_t width, std::size_t height) const
{
    const Size target = drawableSize();
    return texture != 0 && texture == _shownTexture && _backHoldsShown && width == target.width &&
           height == target.height && showsPartOf({width, height}, target);
}

// The drawable's row 0 is the top of the picture; the window's framebuffer counts rows from the bottom,
// so the blit turns the picture over. Texture 0 is the window's own back buffer, already drawn.
void Window::present(unsigned int texture, std::size_t width, std::size_t height,
                     const std::optional<ScissorRect>& changed)
{
    const Size target = drawableSize();
    // The tests of drawsPartsInBack() again, with the remembered texture standing in for the 0
    // passed. The _shown fields are left alone, so the next frame of that texture can still be
    // shown in part. If a test fails, the back buffer is swapped whole below.
    if (texture == 0 && changed && _shownTexture != 0 && _backHoldsShown && width == target.width &&
        height == target.height && showsPartOf({width, height}, target))
    {
        // Drawn over the frame the back buffer held: only the part goes to the screen.
        const ScissorRect part = shownPart(*changed, {width, height}, target);
        if (part.width > 0 && part.height > 0)
            _copySubBuffer(_display, _drawable, static_cast<int>(part.x), static_cast<int>(part.y),
                           static_cast<int>(part.width), static_cast<int>(part.height));
        ++_partsShown;
        ++_partsDrawnInBack;
        keepPresentedFrame(target);
        return;
    }
    // Must be worked out before the fields below are overwritten, as it compares this frame with
    // the previous one.
    const bool inPart =
        changed && texture != 0 && texture == _shownTexture && showsPartOf({width, height}, target);
    _shownTexture = texture;
    _shownTextureSize = {width, height};
    _shownTarget = target;
    if (texture == 0)
    {
        keepPresentedFrame(target);
        SDL_GL_SwapWindow(_window);
        _backHoldsShown = false;
        return;
    }
    if (_readFramebuffer == 0)
        glCreateFramebuffers(1, &_readFramebuffer);
    glNamedFramebufferTexture(_readFramebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    const auto w = static_cast<GLint>(width);
    const auto h = static_cast<GLint>(height);
    const auto targetWidth = static_cast<GLint>(target.width);
    const auto targetHeight = static_cast<GLint>(target.height);
    // Linear filtering mixes neighbouring texels, which is why shownPart() widens the rectangle
    // when the sizes differ.
    const GLenum filter = targetWidth == w && targetHeight == h ? GL_NEAREST : GL_LINEAR;

    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    // Blits are cut by the scissor and masked by the colour mask, so state left by an earlier pass
    // could lose pixels. The scissor is saved here and put back at the end.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto blit = [&]
    {
        // The destination's y runs from targetHeight down to 0, which does the flip: at equal
        // sizes, texture row 0 lands in the window's topmost row.
        glBlitNamedFramebuffer(_readFramebuffer, 0, 0, 0, w, h, 0, targetHeight, targetWidth, 0,
                               GL_COLOR_BUFFER_BIT, filter);
    };
    if (inPart)
    {
        // The same blit as a whole frame's, cut by the scissor, so every pixel it writes is the one a
        // whole blit writes; after a swap the back buffer is blitted whole once.
        const ScissorRect part = shownPart(*changed, {width, height}, target);
        const bool any = part.width > 0 && part.height > 0;
        // Clipping is right only if the pixels outside the part are already in the back buffer.
        // After a swap they are not, so the blit then covers everything, though just the part is
        // copied to the screen.
        if (any && _backHoldsShown)
        {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(part.x), static_cast<GLint>(part.y),
                      static_cast<GLsizei>(part.width), static_cast<GLsizei>(part.height));
        }
        else
            glDisable(GL_SCISSOR_TEST);
        // Skipped only when nothing changed and the back buffer is already complete.
        if (any || !_backHoldsShown)
            blit();
        if (any)
            _copySubBuffer(_display, _drawable, static_cast<int>(part.x), static_cast<int>(part.y),
                           static_cast<int>(part.width), static_cast<int>(part.height));
        _backHoldsShown = true;
        ++_partsShown;
        keepPresentedFrame(target);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
        blit();
        keepPresentedFrame(target);
        SDL_GL_SwapWindow(_window);
        _backHoldsShown = false;
    }
    // Detaches the texture, since an attachment would keep its storage alive after its owner
    // deletes it.
    glNamedFramebufferTexture(_readFramebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

} // namespace platform::metal
