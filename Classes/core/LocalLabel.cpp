/*
 * Stores the key rather than the text, so that refresh can look it up again after a language
 * switch.
 */
#include "core/LocalLabel.h"

#include "core/Strings.h"

engine::RefPtr<LocalLabel> LocalLabel::create() { return engine::RefPtr<LocalLabel>(new LocalLabel()); }

engine::RefPtr<engine::ui::Widget> LocalLabel::createInstance() { return create(); }

void LocalLabel::setLocalString(const std::string& key) {
    _localString = key;
    refresh();
}

void LocalLabel::refresh() { setString(Strings::instance().val(_localString)); }
