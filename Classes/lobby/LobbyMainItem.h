#pragma once

#include "ui/ImageViewWrapper.h"

#include "engine/ui/Button.h"

#include <functional>
#include <string>

// A tile of the lobby's home grid: one picture, with the tile's name drawn over its lower-left
// corner in the current language.
class LobbyMainItem : public engine::ui::Button {
public:
    // `textBase` is the text picture's name without the language and extension.
    static engine::RefPtr<LobbyMainItem> create(const std::string& picture, const std::string& textBase,
                                                std::function<void()> onTouch);

private:
    LobbyMainItem() = default;
    void build(const std::string& picture, const std::string& textBase, std::function<void()> onTouch);

    ImageViewWrapper _text;
};
