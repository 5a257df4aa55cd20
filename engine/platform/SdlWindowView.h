#pragma once

// SdlWindowView: the desktop window.
//   window   opening, title, size
//   input    window events to touches, text for the focused field, the quit request
//   output   drawing the scene, presenting, screenshots
//   loop     the program's frame loop

#include "engine/base/EventDispatcher.h"
#include "engine/base/GameView.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/TextInputFocus.h"
#include "engine/render/FrameRenderer.h"

#include <memory>
#include <string>

namespace engine {

class GlRenderer;
class Scene;

// A window on the desktop that shows the director's scenes. The left mouse button is the
// finger (touch 0); typed text and Backspace go to the focused text field, Return ends its
// input. One window per process: it reads every window event there is. It draws with OpenGL ES
// 3.0 through SDL's context, or in software where no such context can be made. The window can
// be resized: the picture keeps the design's shape, centred between black bars, and touches on
// the bars belong to no one.
class SdlWindowView : public GameView {
public:
    // Null, with the reason on stderr, when no window can be opened (no display). With
    // `preferGpu` false the window draws in software even where GL is there.
    static RefPtr<SdlWindowView> create(const std::string& title, const Size& frameSize = {640, 960},
                                        bool preferGpu = true);
    ~SdlWindowView() override;

    void setTitle(const std::string& title) override;
    // The picture's size; the window takes that size too.
    void setFrameSize(const Size& size) override;
    const Letterbox& letterbox() const { return _letterbox; }

    // Turns the waiting window events into engine input.
    void pollEvents();
    bool isQuitRequested() const { return _quitRequested; }
    void requestQuit() { _quitRequested = true; }

    // Draws `scene` at the director's frame size and view scale; present() shows it.
    void draw(Scene& scene);
    void present();
    FrameRenderer& renderer() { return *_renderer; }
    bool drawsOnGpu() const { return _gpu != nullptr; }
    // Writes what the window shows as PNG; false when it cannot, with the reason in lastError().
    bool writeScreenshot(const std::string& path);
    const std::string& lastError() const { return _lastError; }

    // Makes this the director's view and has every frame drawn into it.
    void install();
    // install(), then a frame per frame interval until quit is requested.
    void runLoop();
    // One pass of the loop: events, the director's frame, present.
    void runFrame();

private:
    struct Window;
    SdlWindowView(const std::string& title, const Size& frameSize, std::unique_ptr<Window> window);
    static std::unique_ptr<Window> openWindow(const std::string& title, const Size& frameSize, bool withGl);
    void presentSoftware();
    void dispatchTouch(EventDispatcher::Phase phase, int x, int y);
    void cancelTouch();
    void resized(int width, int height);

    std::unique_ptr<Window> _window;
    // Declared after the window, whose GL context must outlive it.
    std::unique_ptr<FrameRenderer> _renderer;
    GlRenderer* _gpu = nullptr; // _renderer, when it draws on the GPU
    TextInputFocus _textInput;
    Letterbox _letterbox;
    bool _touching = false;
    bool _quitRequested = false;
    std::string _lastError;
};

} // namespace engine
