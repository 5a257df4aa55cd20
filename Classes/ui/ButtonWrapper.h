#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

// A layout button with its own normal-state picture per look (normal, checked, disabled), an
// optional icon inside it with the same three looks, and radio groups: checking one member
// of a group unchecks the others. The wrapper is a plain member of its screen; every touch
// phase reaches the screen's callback, after the wrapper has updated the looks.
class ButtonWrapper {
public:
    ButtonWrapper() = default;
    ButtonWrapper(const ButtonWrapper&) = delete;
    ButtonWrapper& operator=(const ButtonWrapper&) = delete;
    ~ButtonWrapper();

    // Empty picture names leave that look to what the layout gave.
    void wrap(engine::Node* root, const std::string& buttonName, const std::string& iconName,
              engine::ui::Widget::TouchCallback callback, const std::string& normalPic = "",
              const std::string& checkedPic = "", const std::string& disabledPic = "",
              const std::string& iconNormalPic = "", const std::string& iconCheckedPic = "",
              const std::string& iconDisabledPic = "");

    void setVisible(bool visible);
    // A disabled icon without a picture of its own is dimmed instead.
    void setEnabled(bool enabled);
    // Group 0 is none. A wrapper leaving a group leaves it unchecked.
    void setGroup(std::int32_t group, bool checked);
    // Only for a member of a group.
    void setChecked(bool checked);

    bool isChecked() const { return _checked; }
    std::int32_t getGroup() const { return _group; }
    engine::ui::Button* getButton() const { return _button.get(); }
    engine::ui::ImageView* getIcon() const { return _icon.get(); }

    static constexpr std::uint8_t kDisabledIconOpacity = 50;

    // The members of every group; a group without members is dropped.
    static inline std::map<std::int32_t, std::set<ButtonWrapper*>> _map;

private:
    void onTouch(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void showLook(const std::string& buttonPic, const std::string& iconPic);
    void showIcon(const std::string& iconPic);
    void leaveGroup();

    engine::RefPtr<engine::ui::Button> _button;
    engine::RefPtr<engine::ui::ImageView> _icon;
    engine::ui::Widget::TouchCallback _callback;
    std::string _normalPic;
    std::string _checkedPic;
    std::string _disabledPic;
    std::string _iconNormalPic;
    std::string _iconCheckedPic;
    std::string _iconDisabledPic;
    std::int32_t _group = 0;
    bool _checked = false;
};
