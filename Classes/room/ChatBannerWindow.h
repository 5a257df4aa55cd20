#pragma once

#include "ui/PopupWindow.h"

#include "engine/2d/Label.h"
#include "engine/base/LayerColor.h"

#include <cstdint>
#include <string>

// A dark strip across the top of the room that shows a chat line for two seconds while the
// chat window is closed. A new line takes the strip over and starts its time again.
class ChatBannerWindow : public PopupWindow<ChatBannerWindow, 10009> {
public:
    static constexpr float kHeight = 40;
    static constexpr float kFontSize = 24;
    static constexpr float kLabelTopGap = 32;
    static constexpr std::uint8_t kStripOpacity = 153;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kShownSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr const char* kFont = "Arail";

    static void show(const std::string& text);

    engine::Label* getLabel() const { return _label.get(); }

private:
    friend class PopupWindow<ChatBannerWindow, 10009>;

    ChatBannerWindow();
    void showLine(const std::string& text);

    engine::RefPtr<engine::LayerColor> _strip;
    engine::RefPtr<engine::Label> _label;
};
