#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace engine {

// Surface attributes a game asks for; a software surface takes note of them.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The surface the director shows its scenes on. The platform installs its own (a window, a
// phone's surface); without one the game makes a plain view, which draws nowhere.
class GameView : public Ref {
public:
    static RefPtr<GameView> create(const std::string& title, const Size& frameSize = {640, 960});

    const std::string& getTitle() const { return _title; }
    virtual void setTitle(const std::string& title) { _title = title; }
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(const Size& size) { _frameSize = size; }

    static void setGLContextAttrs(const GLContextAttrs& attrs) { _contextAttrs = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return _contextAttrs; }

protected:
    GameView(const std::string& title, const Size& frameSize) : _title(title), _frameSize(frameSize) {}

private:
    std::string _title;
    Size _frameSize;
    static inline GLContextAttrs _contextAttrs;
};

} // namespace engine
