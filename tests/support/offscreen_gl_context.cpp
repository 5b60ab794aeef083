/*
 * Chooses SDL's offscreen driver, makes a hidden window with an OpenGL 3.3 core context current on
 * the calling thread, and records success in a process-wide flag.
 */
#include "offscreen_gl_context.h"

#include <SDL.h>

namespace {
bool s_bMade = false;
}

bool MakeOffscreenGLContext(int nWidth, int nHeight, std::string* pError)
{
    // Must precede SDL_Init, which picks the driver; the 1 replaces any value already in the
    // environment.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        *pError = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* pWindow =
        SDL_CreateWindow("device tests", 0, 0, nWidth, nHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    if (context == nullptr)
    {
        *pError = SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(pWindow, context);
    s_bMade = true;
    return true;
}

bool OffscreenGLContextMade()
{
    return s_bMade;
}
