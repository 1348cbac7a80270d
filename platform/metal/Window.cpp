#include "platform/metal/Window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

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
    SDL_GL_SetSwapInterval(0);
    return window;
}

Window::~Window()
{
    if (_context != nullptr)
    {
        if (_readFramebuffer != 0 && makeCurrent())
            glDeleteFramebuffers(1, &_readFramebuffer);
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr)
        SDL_DestroyWindow(_window);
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
    if (makeCurrent())
        SDL_GL_SetSwapInterval(interval);
}

bool Window::makeCurrent()
{
    return _context != nullptr && SDL_GL_MakeCurrent(_window, _context) == 0;
}

// The drawable's row 0 is the top of the picture; the window's framebuffer counts rows from the bottom,
// so the blit turns the picture over.
void Window::present(unsigned int texture, std::size_t width, std::size_t height)
{
    if (_readFramebuffer == 0)
        glCreateFramebuffers(1, &_readFramebuffer);
    glNamedFramebufferTexture(_readFramebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    const Size target = drawableSize();
    const auto w = static_cast<GLint>(width);
    const auto h = static_cast<GLint>(height);
    const auto targetWidth = static_cast<GLint>(target.width);
    const auto targetHeight = static_cast<GLint>(target.height);
    const GLenum filter = targetWidth == w && targetHeight == h ? GL_NEAREST : GL_LINEAR;

    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitNamedFramebuffer(_readFramebuffer, 0, 0, 0, w, h, 0, targetHeight, targetWidth, 0,
                           GL_COLOR_BUFFER_BIT, filter);

    if (_keepsPresentedFrame)
    {
        _presentedFrame.assign(target.width * target.height * 4, 0);
        _presentedFrameSize = target;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, _presentedFrame.data());
        // Rows come bottom first: turn them to top first.
        const std::size_t row = target.width * 4;
        std::vector<std::uint8_t> swap(row);
        for (std::size_t y = 0; y < target.height / 2; ++y)
        {
            std::uint8_t* top = _presentedFrame.data() + y * row;
            std::uint8_t* bottom = _presentedFrame.data() + (target.height - 1 - y) * row;
            std::memcpy(swap.data(), top, row);
            std::memcpy(top, bottom, row);
            std::memcpy(bottom, swap.data(), row);
        }
    }
    SDL_GL_SwapWindow(_window);
    glNamedFramebufferTexture(_readFramebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

} // namespace platform::metal
