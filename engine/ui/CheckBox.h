#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

// A box that a touch released on it checks or unchecks. It shows its background (the
// "selected" background while a touch holds it), and the cross over it while selected; while
// not bright the disabled pictures stand in for those that have one. Loading the background
// sizes the box to it.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(CheckBox* sender, EventType type)>;

    static RefPtr<CheckBox> create();
    static RefPtr<CheckBox> create(const std::string& background, const std::string& cross,
                                   TextureResType type = TextureResType::LOCAL);
    ~CheckBox() override;

    // Empty names leave that picture out.
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);

    // Changes made by code are not reported.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

protected:
    CheckBox();
    void onSizeChanged() override;
    void onStateChanged() override;
    void onTouchPhase(TouchEventType type, Touch* touch) override;

private:
    RefPtr<Scale9Sprite> _background;
    RefPtr<Scale9Sprite> _backgroundSelected;
    RefPtr<Scale9Sprite> _backgroundDisabled;
    RefPtr<Scale9Sprite> _cross;
    RefPtr<Scale9Sprite> _crossDisabled;
    bool _hasBackgroundSelected = false;
    bool _hasBackgroundDisabled = false;
    bool _hasCrossDisabled = false;
    bool _selected = false;
    EventCallback _eventCallback;
};

} // namespace engine::ui
