/*
 * Shows the game in an SDL window, through OpenGL ES when a context can be had and in software
 * otherwise. runLoop() installs the view with the director and repeats runFrame(): take SDL
 * events, run the director, put the picture on screen. _letterbox serves both directions, placing
 * the picture in the window on output and turning window points into picture points on input. _gpu
 * points to the renderer only when that is the GL one, and present() and writeScreenshot() choose
 * their path by it.
 */
#include "engine/platform/SdlWindowView.h"

// SdlWindowView
//   the SDL side (window handle, event translation)
//   window
//   input
//   output
//   loop

#include "engine/base/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <thread>

namespace engine {

// ---- the SDL side ----

struct SdlWindowView::Window {
    SDL_Window* handle = nullptr;
    SDL_GLContext gl = nullptr;

    Window(SDL_Window* window, SDL_GLContext context) : handle(window), gl(context) {}
    // Undoes the setup backwards: context, then window, then the video subsystem count that
    // create() took.
    ~Window() {
        if (gl)
            SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(handle);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void translate(SdlWindowView& view, const SDL_Event& event) const;
    void handleWindowEvent(SdlWindowView& view, const SDL_WindowEvent& event) const;
    static void handleKey(SdlWindowView& view, const SDL_KeyboardEvent& event);
};

void SdlWindowView::Window::translate(SdlWindowView& view, const SDL_Event& event) const {
    using Phase = EventDispatcher::Phase;
    switch (event.type) {
    case SDL_QUIT: view.requestQuit(); break;
    case SDL_WINDOWEVENT: handleWindowEvent(view, event.window); break;
    case SDL_MOUSEBUTTONDOWN:
        // Only the left button acts as the finger. Motion is passed on whatever the buttons, and
        // dispatchTouch() drops it while no touch is under way.
        if (event.button.button == SDL_BUTTON_LEFT)
            view.dispatchTouch(Phase::Began, event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION: view.dispatchTouch(Phase::Moved, event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            view.dispatchTouch(Phase::Ended, event.button.x, event.button.y);
        break;
    case SDL_TEXTINPUT: view._textInput.insertText(Director::getInstance().getRunningScene(), event.text.text); break;
    case SDL_KEYDOWN: handleKey(view, event.key); break;
    default: break;
    }
}

void SdlWindowView::Window::handleWindowEvent(SdlWindowView& view, const SDL_WindowEvent& event) const {
    if (event.windowID != SDL_GetWindowID(handle))
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: view.requestQuit(); break;
    // The window manager may size the window otherwise than asked.
    case SDL_WINDOWEVENT_SIZE_CHANGED: view.resized(event.data1, event.data2); break;
    // The button may be released elsewhere, where the window never hears of it.
    case SDL_WINDOWEVENT_FOCUS_LOST: view.cancelTouch(); break;
    default: break;
    }
}

// Handles keys that bring no text event of their own. SDL repeats key downs while a key is held,
// so holding backspace goes on deleting.
void SdlWindowView::Window::handleKey(SdlWindowView& view, const SDL_KeyboardEvent& event) {
    Scene* scene = Director::getInstance().getRunningScene();
    switch (event.keysym.sym) {
    case SDLK_BACKSPACE: view._textInput.deleteBackward(scene); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: view._textInput.insertText(scene, "\n"); break;
    default: break;
    }
}

// ---- window ----

namespace {

// Mesa's drivers are unloaded when the display connection closes, and what they keep until then
// is left unreachable: kept loaded to the end, a leak checker still sees it as the driver's.
void keepGlDriversLoaded() {
    // Has to run once a context exists, when the driver has been loaded. RTLD_NOLOAD loads nothing
    // new, and RTLD_NODELETE marks the library to stay; returning 0 carries the walk on to the
    // next one.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

// A window with an OpenGL ES 3.0 context, or a plain one whose surface takes the software
// picture; null when no such window can be had.
std::unique_ptr<SdlWindowView::Window> SdlWindowView::openWindow(const std::string& title, const Size& frameSize,
                                                                 bool withGl) {
    // SDL reads these attributes when it creates the window and context, so they come first.
    if (withGl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_Window* handle = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(std::lround(frameSize.width)),
        static_cast<int>(std::lround(frameSize.height)), SDL_WINDOW_RESIZABLE | (withGl ? SDL_WINDOW_OPENGL : 0));
    if (!handle)
        return nullptr;
    SDL_GLContext context = withGl ? SDL_GL_CreateContext(handle) : nullptr;
    if (withGl && !context) {
        SDL_DestroyWindow(handle);
        return nullptr;
    }
    // The frame loop keeps its own pace.
    if (context) {
        SDL_GL_SetSwapInterval(0);
        keepGlDriversLoaded();
    }
    return std::make_unique<Window>(handle, context);
}

RefPtr<SdlWindowView> SdlWindowView::create(const std::string& title, const Size& frameSize, bool preferGpu) {
    // A software picture presented through a GL texture would only load a graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Once this succeeds the subsystem count must be given back: by hand if no window opens, by
    // ~Window() otherwise.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cannot open a window: " << SDL_GetError() << '\n';
        return nullptr;
    }
    std::unique_ptr<Window> window = preferGpu ? openWindow(title, frameSize, true) : nullptr;
    if (preferGpu && !window)
        std::cerr << "no OpenGL ES 3.0 for the window (" << SDL_GetError() << "); drawing in software\n";
    if (!window)
        window = openWindow(title, frameSize, false);
    if (!window) {
        std::cerr << "cannot open a window: " << SDL_GetError() << '\n';
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    return RefPtr<SdlWindowView>(new SdlWindowView(title, frameSize, std::move(window)));
}

SdlWindowView::SdlWindowView(const std::string& title, const Size& frameSize, std::unique_ptr<Window> window)
    : GameView(title, frameSize), _window(std::move(window)), _letterbox(Letterbox::fit(frameSize, {})) {
    if (!_window->gl) {
        _renderer = std::make_unique<SdlRenderer>();
        return;
    }
    auto gpu = std::make_unique<GlRenderer>();
    // Borrowed from _renderer, which owns the object; a null _gpu is what sends present() down the
    // software path.
    _gpu = gpu.get();
    _renderer = std::move(gpu);
}

SdlWindowView::~SdlWindowView() = default;

void SdlWindowView::setTitle(const std::string& title) {
    GameView::setTitle(title);
    SDL_SetWindowTitle(_window->handle, title.c_str());
}

void SdlWindowView::setFrameSize(const Size& size) {
    GameView::setFrameSize(size);
    // The picture of a window the person sized: the window stays as it is.
    if (size == _letterbox.pictureSize())
        return;
    // Covers the whole new size for now; the size event that follows a changed window brings
    // resized(), which fits the design.
    _letterbox = Letterbox::fit(size, {});
    const int width = static_cast<int>(std::lround(size.width));
    const int height = static_cast<int>(std::lround(size.height));
    int currentWidth = 0;
    int currentHeight = 0;
    SDL_GetWindowSize(_window->handle, &currentWidth, &currentHeight);
    if (width != currentWidth || height != currentHeight)
        SDL_SetWindowSize(_window->handle, width, height);
}

// Refits the picture to the size the window really has. _letterbox is stored before the size is
// passed on, so that a setFrameSize() call with the picture's size leaves the window alone: a
// 1920x1080 window with a 960x640 design has a 1620x1080 picture, and would otherwise shrink to
// that.
void SdlWindowView::resized(int width, int height) {
    Director& director = Director::getInstance();
    _letterbox =
        Letterbox::fit({static_cast<float>(width), static_cast<float>(height)}, director.getDesignResolutionSize());
    if (director.getGameView() == this) {
        director.setFrameSize(_letterbox.pictureSize());
    } else {
        GameView::setFrameSize(_letterbox.pictureSize());
    }
}

// ---- input ----

void SdlWindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        _window->translate(*this, event);
}

// Turns the mouse into a single touch that goes Began, Moved as often as needed, then Ended. A
// press must start on the picture, not on a bar; after that the touch may leave it, and
// toPicture() holds it to the nearest edge.
void SdlWindowView::dispatchTouch(EventDispatcher::Phase phase, int x, int y) {
    using Phase = EventDispatcher::Phase;
    if (phase == Phase::Began && _touching)
        return;
    if (phase != Phase::Began && !_touching)
        return;
    const Vec2 windowPoint{static_cast<float>(x), static_cast<float>(y)};
    if (phase == Phase::Began && !_letterbox.contains(windowPoint))
        return;
    Director& director = Director::getInstance();
    const Vec2 location = director.convertFramePointToDesign(_letterbox.toPicture(windowPoint));
    // Updated before the dispatch, so code run by a handler already sees the touch as begun or
    // over.
    _touching = phase == Phase::Began || phase == Phase::Moved;
    director.getEventDispatcher().dispatchTouch(phase, 0, location);
    // A released touch may have attached a text field.
    if (phase == Phase::Ended)
        _textInput.refresh(director.getRunningScene());
}

// Clears the flag before dispatching, so a button release that still arrives is dropped by
// dispatchTouch() and the touch ends just once. The focus event has no position, so the mouse's
// last known one is used.
void SdlWindowView::cancelTouch() {
    if (!_touching)
        return;
    _touching = false;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    Director& director = Director::getInstance();
    const Vec2 windowPoint{static_cast<float>(x), static_cast<float>(y)};
    director.getEventDispatcher().dispatchTouch(EventDispatcher::Phase::Cancelled, 0,
                                                director.convertFramePointToDesign(_letterbox.toPicture(windowPoint)));
}

// ---- output ----

void SdlWindowView::draw(Scene& scene) {
    _renderer->fitToDirector();
    _renderer->renderScene(scene);
}

void SdlWindowView::present() {
    if (!_gpu) {
        presentSoftware();
        return;
    }
    // For a window 1200 points wide with a drawable of 2400 pixels the factor is 2, so a corner at
    // 150 lands on pixel 300. A window reporting zero size uses 1 instead of dividing by it.
    int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(_window->handle, &width, &height);
    SDL_GetWindowSize(_window->handle, &windowWidth, &windowHeight);
    // The letterbox is in window points; a high-density drawable has more pixels per point.
    const float perPointX = windowWidth > 0 ? static_cast<float>(width) / windowWidth : 1.0f;
    const float perPointY = windowHeight > 0 ? static_cast<float>(height) / windowHeight : 1.0f;
    const Vec2& origin = _letterbox.pictureOrigin();
    const Size& picture = _letterbox.pictureSize();
    _gpu->presentInto(static_cast<int>(std::lround(origin.x * perPointX)),
                      static_cast<int>(std::lround(origin.y * perPointY)),
                      static_cast<int>(std::lround(picture.width * perPointX)),
                      static_cast<int>(std::lround(picture.height * perPointY)), width, height);
    SDL_GL_SwapWindow(_window->handle);
}

void SdlWindowView::presentSoftware() {
    // Asked for anew each frame, since a resize invalidates the surface; the window owns it, so it
    // is not freed here.
    SDL_Surface* target = SDL_GetWindowSurface(_window->handle);
    const PixelView pixels = _renderer->pixels();
    if (!target || !pixels.data)
        return;
    // Wraps the renderer's pixels without copying them, so they must stay put until the surface is
    // freed. The blit only reads them, which is why const can be cast away.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data), pixels.width,
                                                              pixels.height, 32, pixels.pitch, SDL_PIXELFORMAT_RGBA32);
    if (!picture)
        return;
    // A surface with alpha blends by default, which would let the old frame show through
    // translucent pixels.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    // The blit covers only the picture, so without this the bars would keep old content.
    if (!_letterbox.fillsWindow())
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect at{static_cast<int>(_letterbox.pictureOrigin().x), static_cast<int>(_letterbox.pictureOrigin().y),
                pixels.width, pixels.height};
    SDL_BlitSurface(picture, nullptr, target, &at);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(_window->handle);
}

bool SdlWindowView::writeScreenshot(const std::string& path) {
    _lastError.clear();
    // A GL window has no surface to read; the last frame drawn is what it shows.
    if (_gpu) {
        const bool saved = _renderer->savePng(path);
        _lastError = _renderer->lastError();
        return saved;
    }
    // This surface holds the bars as well as the picture. It belongs to the window, so only the
    // converted copy is freed.
    SDL_Surface* shown = SDL_GetWindowSurface(_window->handle);
    SDL_Surface* copy = shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!copy) {
        _lastError = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(copy, path.c_str()) == 0;
    if (!saved)
        _lastError = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(copy);
    return saved;
}

// ---- loop ----

void SdlWindowView::install() {
    Director& director = Director::getInstance();
    director.setGameView(this);
    // The handler holds a reference, so the view lives at least as long as the director keeps the
    // handler.
    director.setDrawHandler([self = RefPtr<SdlWindowView>(this)](Scene& scene) { self->draw(scene); });
}

// Input comes first so that the director's frame can act on it, and present() last so that it
// shows what was drawn.
void SdlWindowView::runFrame() {
    pollEvents();
    Director::getInstance().mainLoop();
    present();
}

void SdlWindowView::runLoop() {
    using Clock = std::chrono::steady_clock;
    install();
    Clock::time_point next = Clock::now();
    while (!_quitRequested) {
        runFrame();
        // Steps from the planned time, not from now, so late wake-ups do not add up. At 1/60 s a
        // frame of 5 ms leaves about 11.7 ms to sleep; one of 40 ms leaves next about 23 ms in the
        // past.
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(Director::getInstance().getAnimationInterval()));
        // After a slow frame the loop starts afresh rather than rushing to catch up.
        const Clock::time_point now = Clock::now();
        if (next < now)
            next = now;
        std::this_thread::sleep_until(next);
    }
}

} // namespace engine
