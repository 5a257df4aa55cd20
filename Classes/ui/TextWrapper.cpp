/*
 * Passes every text through show(), which skips a missing widget, while _key decides what
 * refresh() does: setLocalString() stores it for later translation, and setString() empties it so
 * that a language switch leaves plain text alone.
 */
#include "ui/TextWrapper.h"

#include "core/Strings.h"
#include "engine/ui/Helper.h"

void TextWrapper::wrap(engine::Node* root, const std::string& name) {
    wrap(dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, name)));
}

void TextWrapper::wrap(engine::ui::Text* text) { _text = engine::RefPtr<engine::ui::Text>(text); }

void TextWrapper::setString(const std::string& text) {
    _key.clear();
    show(text);
}

void TextWrapper::setLocalString(const std::string& key) {
    _key = key;
    show(Strings::instance().val(key));
}

void TextWrapper::refresh() {
    if (!_key.empty())
        show(Strings::instance().val(_key));
}

void TextWrapper::show(const std::string& text) {
    if (_text)
        _text->setString(text);
}
