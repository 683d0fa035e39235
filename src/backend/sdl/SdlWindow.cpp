/*
 * Creates an SDL window together with a GL context, trying desktop GL first and GL ES second, and
 * remembers which shader dialect goes with the context it got. The window and context pointers are
 * both set or both null once Open returns, and the other methods check the window pointer, so
 * calls on a closed window do nothing or report a zero size.
 */
#include "backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace sawfly {

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const WindowOptions& o, std::string& error) {
    Close();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    struct Attempt {
        int profile, major, minor;
        GlslDialect dialect;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, GlslDialect::Core330},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlslDialect::Es300}};
    std::string why;
    for (const Attempt& a : attempts) {
        // Clears what the previous attempt asked for. The attributes must be set before
        // SDL_CreateWindow, because the window's pixel format is chosen from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
        if (!window_) {
            why = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            dialect_ = a.dialect;
            break;
        }
        why = SDL_GetError();
        // The next attempt needs a window made with its own attributes, so this one goes. The null
        // pointer also tells the check after the loop that no attempt succeeded.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        // Holds SDL's reason from the last attempt; the earlier one is overwritten.
        error = "no OpenGL 3.3 or OpenGL ES 3.0 context: " + why;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    fullscreen_ = o.fullscreen;
    // Adaptive vsync where there is one, else plain vsync.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!o.vsync)
        SDL_GL_SetSwapInterval(0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, from which a std::string must not be built.
    description_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
    return true;
}

// The context goes before its window. Clearing both pointers lets Close run again, as it does from
// Open and from the destructor.
void SdlWindow::Close() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_)
        return;
    // The flag changes only when SDL reports success, so ToggleFullscreen keeps working from the
    // window's real state.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

Vec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

void SdlWindow::Swap() {
    if (window_)
        SDL_GL_SwapWindow(window_);
}

} // namespace sawfly
