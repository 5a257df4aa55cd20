#pragma once

#include "core/LocalizationNode.h"
#include "engine/ui/Text.h"

#include <string>

// A layout text that shows either a strings-table key, following language switches, or a
// text set directly (numbers, names), which stays as it is.
class TextWrapper : public LocalizationNode {
public:
    TextWrapper() = default;

    void wrap(engine::Node* root, const std::string& name);
    void wrap(engine::ui::Text* text);

    void setString(const std::string& text);
    void setLocalString(const std::string& key);
    void refresh() override;

    engine::ui::Text* getText() const { return _text.get(); }
    const std::string& getKey() const { return _key; }

private:
    void show(const std::string& text);

    engine::RefPtr<engine::ui::Text> _text;
    std::string _key;
};
