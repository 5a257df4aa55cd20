#pragma once

#include "core/LocalizationNode.h"
#include "engine/ui/Text.h"

#include <string>

// A text widget that shows a strings-table key in the current language. Layouts place it
// as the class "CustomLabel" (see LocalLabelReader).
class LocalLabel : public engine::ui::Text, public LocalizationNode {
public:
    static engine::RefPtr<LocalLabel> create();
    // The factory the layout loader calls for "CustomLabel".
    static engine::RefPtr<engine::ui::Widget> createInstance();

    void setLocalString(const std::string& key);
    const std::string& getLocalString() const { return _localString; }

    // An empty key shows the empty text.
    void refresh() override;

private:
    LocalLabel() = default;

    std::string _localString;
};
