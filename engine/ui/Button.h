#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

// A button with a picture per state: normal, pressed (while a touch holds it and is over it)
// and disabled (while not bright). A state without its own picture shows the normal one.
// Loading the normal picture sizes the button to it unless nine-slice is on; pictures always
// fill the button's box. An optional title is centred on it.
class Button : public Widget {
public:
    static RefPtr<Button> create();
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    ~Button() override;

    // Empty names leave that state without a picture of its own.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalPictureName() const { return _normalPicture; }
    // The normal picture's own size.
    Size getNormalTextureSize() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    // The same insets for all three pictures.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Created with the first title setting; null before.
    Label* getTitleRenderer() const { return _title.get(); }

    // The picture shown now.
    Scale9Sprite* getVirtualRenderer() const;

protected:
    Button();
    void onSizeChanged() override;
    void onStateChanged() override;

private:
    Label& title();
    void loadInto(Scale9Sprite& sprite, const std::string& picture, TextureResType type);

    RefPtr<Scale9Sprite> _normal;
    RefPtr<Scale9Sprite> _pressed;
    RefPtr<Scale9Sprite> _disabled;
    std::string _normalPicture;
    bool _hasPressed = false;
    bool _hasDisabled = false;
    bool _scale9 = false;
    Rect _capInsets;
    RefPtr<Label> _title;
};

} // namespace engine::ui
