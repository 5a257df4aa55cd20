/*
 * Finds a button and its optional icon in a layout and switches their pictures as the button is
 * touched, disabled or checked. Touches enter through onTouch, which updates the look first and
 * then calls the screen. Radio groups live in one static map of raw pointers shared by all
 * wrappers, so a wrapper has to take itself out before it dies. The picture setters skip empty
 * names and missing widgets.
 */
#include "ui/ButtonWrapper.h"

#include "engine/ui/Helper.h"

using engine::ui::Widget;

ButtonWrapper::~ButtonWrapper() {
    leaveGroup();
    // The layout may outlive the screen that wrapped it.
    if (_button)
        _button->addTouchEventListener(nullptr);
}

void ButtonWrapper::wrap(engine::Node* root, const std::string& buttonName, const std::string& iconName,
                         Widget::TouchCallback callback, const std::string& normalPic, const std::string& checkedPic,
                         const std::string& disabledPic, const std::string& iconNormalPic,
                         const std::string& iconCheckedPic, const std::string& iconDisabledPic) {
    // The listener captures this wrapper, so the button wrapped before must let go of it, or its
    // touches would still arrive here.
    if (_button)
        _button->addTouchEventListener(nullptr);
    _button = engine::RefPtr<engine::ui::Button>(
        dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByName(root, buttonName)));
    // An empty name would match any unnamed widget inside the button.
    _icon = engine::RefPtr<engine::ui::ImageView>(
        _button && !iconName.empty()
            ? dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(_button, iconName))
            : nullptr);
    _callback = std::move(callback);
    _normalPic = normalPic;
    _checkedPic = checkedPic;
    _disabledPic = disabledPic;
    _iconNormalPic = iconNormalPic;
    _iconCheckedPic = iconCheckedPic;
    _iconDisabledPic = iconDisabledPic;
    if (_button)
        _button->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onTouch(sender, type); });
}

void ButtonWrapper::setVisible(bool visible) {
    if (_button)
        _button->setVisible(visible);
}

void ButtonWrapper::setEnabled(bool enabled) {
    if (!_button)
        return;
    _button->setEnabled(enabled);
    if (enabled) {
        // The checked look returns only for a group member; the check state itself is not changed
        // by disabling.
        if (_group != 0 && _checked)
            showLook(_checkedPic, _iconCheckedPic);
        else
            showLook(_normalPic, _iconNormalPic);
        if (_icon)
            _icon->setOpacity(255);
        return;
    }
    showLook(_disabledPic, _iconDisabledPic);
    if (_icon && _iconDisabledPic.empty())
        _icon->setOpacity(kDisabledIconOpacity);
}

// Asking for the current group returns at once, and `checked` is then ignored; use setChecked for
// that case.
void ButtonWrapper::setGroup(std::int32_t group, bool checked) {
    if (group == _group)
        return;
    // Must run while _group still holds the old number, since leaveGroup looks up the entry by it.
    leaveGroup();
    // A checked look carried into another group would leave that group with two checked
    // members, as checking an already checked wrapper changes nothing.
    if (_checked) {
        _checked = false;
        showLook(_normalPic, _iconNormalPic);
    }
    _group = group;
    if (_group != 0)
        _map[_group].insert(this);
    setChecked(checked);
}

// Checking one member calls setChecked(false) on the others. Those calls return before the loop,
// so the recursion is one level deep and the set being walked does not change.
void ButtonWrapper::setChecked(bool checked) {
    if (_group == 0 || checked == _checked)
        return;
    _checked = checked;
    if (!checked) {
        showLook(_normalPic, _iconNormalPic);
        return;
    }
    showLook(_checkedPic, _iconCheckedPic);
    for (ButtonWrapper* other : _map[_group]) {
        if (other != this)
            other->setChecked(false);
    }
}

void ButtonWrapper::onTouch(Widget* sender, Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        // The button's own pressed look comes from the button widget.
        showIcon(_iconCheckedPic);
        break;
    case Widget::TouchEventType::MOVED: break;
    case Widget::TouchEventType::ENDED:
        // Only an unchecked group member becomes checked; a tap on a checked one leaves it
        // checked, so a tap cannot empty the choice. Without a group, the icon just goes back to
        // normal.
        if (_group != 0 && !_checked)
            setChecked(true);
        else if (!_checked)
            showIcon(_iconNormalPic);
        break;
    case Widget::TouchEventType::CANCELED:
        if (!_checked)
            showIcon(_iconNormalPic);
        break;
    }
    // Last: the screen may drop this wrapper from inside its callback.
    if (_callback) {
        // The call runs on a copy, as destroying the wrapper would also destroy _callback while it
        // is still executing.
        const Widget::TouchCallback callback = _callback;
        callback(sender, type);
    }
}

void ButtonWrapper::showLook(const std::string& buttonPic, const std::string& iconPic) {
    if (_button && !buttonPic.empty())
        _button->loadTextureNormal(buttonPic);
    showIcon(iconPic);
}

void ButtonWrapper::showIcon(const std::string& iconPic) {
    if (_icon && !iconPic.empty())
        _icon->loadTexture(iconPic);
}

// Group 0 is never inserted by setGroup, so a wrapper without a group finds no entry here. _group
// itself is left for the caller to change.
void ButtonWrapper::leaveGroup() {
    const auto members = _map.find(_group);
    if (members == _map.end())
        return;
    members->second.erase(this);
    if (members->second.empty())
        _map.erase(members);
}
