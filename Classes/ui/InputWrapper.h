#pragma once

#include "core/LocalizationNode.h"
#include "engine/ui/TextField.h"

#include <cstdint>
#include <string>

// A layout text input that shows a hint (a strings-table key, or the layout's own text) in the
// field's original colour while empty, and while the input method is attached shows what is
// typed in the input colour followed by a blinking caret. The hint is the field's placeholder
// and the caret is drawn by the field, so neither is ever part of the text: a password field
// masks what was typed and nothing more.
class InputWrapper : public LocalizationNode {
public:
    using Callback = engine::ui::TextField::EventCallback;

    static constexpr float kBlinkInterval = 0.5f;

    InputWrapper() = default;
    ~InputWrapper() override;

    // The field's text at this moment becomes the hint, and its colour the hint colour.
    void wrap(engine::Node* root, const std::string& name, Callback callback);

    void setHint(const std::string& key);
    void setString(const std::string& text);
    std::string getStringValue() const;

    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setColor(const engine::Color4B& color);
    void refresh() override;

    engine::ui::TextField* getTextField() const { return _textField.get(); }
    const std::string& getHint() const { return _hint; }
    bool isCaretShown() const { return _textField && _textField->isCaretShown(); }

private:
    void onEvent(engine::ui::TextField* sender, engine::ui::TextField::EventType type);
    void onAttach();
    void onDetach();
    void blink(float);
    void stopBlinking();

    engine::RefPtr<engine::ui::TextField> _textField;
    std::string _hintKey;
    std::string _hint;
    engine::Color4B _hintColor;
    engine::Color4B _inputColor{255, 255, 255, 255};
    std::int32_t _attachCount = 0;
    Callback _callback;
};
