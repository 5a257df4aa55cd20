#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {

// Text drawn from a character atlas: a picture of equal cells, cell i showing the character
// `startCharMap` + i. The size follows the text. Without an atlas it shows nothing.
class TextAtlas : public Widget {
public:
    static RefPtr<TextAtlas> create();
    static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, const std::string& startCharMap);
    ~TextAtlas() override;

    // `startCharMap` is the character in the first cell ("0", "."); the empty text means "0".
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapFile() const { return _charMapFile; }

    // Null until an atlas is set.
    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    TextAtlas();

private:
    void fitToLabel();

    std::string _text;
    std::string _charMapFile;
    RefPtr<Label> _label;
};

} // namespace engine::ui
