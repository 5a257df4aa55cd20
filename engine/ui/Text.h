#pragma once

#include "engine/2d/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A system-font label. Its size follows the text, unless a text area is set: then the text
// wraps inside the area and the area is the size.
class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 20;

    static RefPtr<Text> create();
    static RefPtr<Text> create(const std::string& text, const std::string& fontName, float fontSize);
    ~Text() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    // In characters, not bytes.
    size_t getStringLength() const;

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    // A zero size goes back to following the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    Text();

private:
    void fitToLabel();

    RefPtr<Label> _label;
};

} // namespace engine::ui
