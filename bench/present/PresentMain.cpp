// The present-only floor: what showing a frame costs on its own. A raw OpenGL program with no engine code
// keeps a frame of the phone's screen (414 x 896 points at --scale pixels a point) in a texture, changes one
// of its pixels every frame, copies it whole to the window's back buffer (scaled to the 414 x 896 window
// as the game's window does) and swaps, at --rate frames a second. After --warmup seconds it counts the
// CPU of the whole process, every thread, over --seconds of wall time.
//
//   bench_present_floor [--scale S] [--rate HZ] [--seconds N] [--warmup N]
//
// Prints one line: "present-floor scale=S frames=N fps=F cores_at_rest=C". Exit status 1 without a window.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/ProcessClock.h"
#include "bench/support/RunOptions.h"

namespace
{

constexpr int kWidth = 414;
constexpr int kHeight = 896;

} // namespace

int main(int argc, char** argv)
{
    double scale = 1;
    double rate = 60;
    double measured = 30;
    double warmup = 3;
    for (int i = 1; i < argc; i += 2)
    {
        const std::string arg = argv[i];
        const bool known =
            i + 1 < argc && (arg == "--scale" || arg == "--rate" || arg == "--seconds" || arg == "--warmup");
        double* target = arg == "--scale"     ? &scale
                         : arg == "--rate"    ? &rate
                         : arg == "--seconds" ? &measured
                                              : &warmup;
        if (!known || !velmora::bench::parseNumber(argv[i + 1], arg == "--warmup" ? 0 : 0.1, 1000, *target))
        {
            std::fputs("usage: bench_present_floor [--scale S] [--rate HZ] [--seconds N] [--warmup N]\n",
                       stderr);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bench_present_floor: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
    {
        std::fprintf(stderr, "bench_present_floor: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GL_GetDrawableSize(window, &shownWidth, &shownHeight);

    // The frame kept between frames, at the surface's pixels.
    const int width = static_cast<int>(kWidth * scale);
    const int height = static_cast<int>(kHeight * scale);
    GLuint frame = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &frame);
    glTextureStorage2D(frame, 1, GL_RGBA8, width, height);
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, frame, 0);
    const GLfloat black[4] = {0, 0, 0, 1};
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, black);
    const GLenum filter = shownWidth == width && shownHeight == height ? GL_NEAREST : GL_LINEAR;

    const double period = 1.0 / rate;
    double next = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
    const double start = next + warmup;
    double cpuAtStart = 0;
    double wallAtStart = 0;
    double wallAtEnd = 0;
    long frames = 0;
    bool counting = false;
    for (long n = 0;; ++n)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
        }
        // One pixel changes: the frame's own, walking along the top row.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(n % width), height - 1, 1, 1);
        const GLfloat colour[4] = {static_cast<GLfloat>(n % 256) / 255.0f, 0.5f, 0.25f, 1};
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, colour);
        glDisable(GL_SCISSOR_TEST);
        glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, 0, shownHeight, shownWidth, 0,
                               GL_COLOR_BUFFER_BIT, filter);
        SDL_GL_SwapWindow(window);
        const double now = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
        if (!counting && now >= start)
        {
            counting = true;
            cpuAtStart = velmora::bench::processCpuSeconds();
            wallAtStart = now;
        }
        else if (counting)
        {
            ++frames;
        }
        if (counting && now >= wallAtStart + measured)
        {
            wallAtEnd = now;
            break;
        }
        next += period;
        if (next < now)
            next = now;
        velmora::bench::sleepUntil(next);
    }
    const double wall = wallAtEnd - wallAtStart;
    const double cores = (velmora::bench::processCpuSeconds() - cpuAtStart) / wall;
    std::printf("present-floor scale=%g frames=%ld fps=%.1f cores_at_rest=%.3f\n", scale, frames,
                static_cast<double>(frames) / wall, cores);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &frame);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
