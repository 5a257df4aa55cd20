#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class ClippingNode;
class DrawNode;
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

// A progress bar: the picture shows over `percent` (0-100) of the widget's width, growing
// from the left or from the right. Without nine-slice the picture is cut; with it, it is
// stretched to the shown width. Loading the picture sizes the bar to it unless nine-slice is on.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static RefPtr<LoadingBar> create();
    static RefPtr<LoadingBar> create(const std::string& picture, float percent = 0,
                                     TextureResType type = TextureResType::LOCAL);
    ~LoadingBar() override;

    void loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getPictureName() const { return _picture; }
    // Kept within 0-100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& capInsets);

    Scale9Sprite* getVirtualRenderer() const { return _bar.get(); }

protected:
    LoadingBar();
    void onSizeChanged() override;

private:
    void layoutBar();

    RefPtr<ClippingNode> _clipper;
    RefPtr<DrawNode> _stencil;
    RefPtr<Scale9Sprite> _bar;
    std::string _picture;
    float _percent = 0;
    Direction _direction = Direction::LEFT;
    bool _scale9 = false;
};

} // namespace engine::ui
