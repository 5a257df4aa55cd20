#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

// A picture. Loading one sizes the widget to it unless nine-slice is on; the picture always
// fills the widget's box (stretched without nine-slice).
class ImageView : public Widget {
public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    ~ImageView() override;

    void loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getPictureName() const { return _picture; }
    TextureResType getPictureType() const { return _pictureType; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    Scale9Sprite* getVirtualRenderer() const { return _renderer.get(); }

protected:
    ImageView();
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> _renderer;
    std::string _picture;
    TextureResType _pictureType = TextureResType::LOCAL;
    bool _scale9 = false;
    Rect _capInsets;
};

} // namespace engine::ui
