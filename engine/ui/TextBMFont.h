#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {

// Text in a bitmap font (an AngelCode .fnt file and its pages); the size follows the text.
// Without a font, or with one that cannot be read, it shows nothing and has size 0.
class TextBMFont : public Widget {
public:
    static RefPtr<TextBMFont> create();
    static RefPtr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    ~TextBMFont() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Null until a font is set.
    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    TextBMFont();

private:
    void fitToLabel();

    std::string _fntFile;
    std::string _text;
    RefPtr<Label> _label;
};

} // namespace engine::ui
