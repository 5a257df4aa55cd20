#pragma once

#include "core/LocalizationNode.h"
#include "engine/ui/TextField.h"

#include <cstdint>
#include <string>

// A layout text input that shows a hint (a strings-table key, or the layout's own text) in the
// field's original colour while empty, and while the input method is attached shows what is
// typed in the input colour followed by a blinking caret "|". The hint and the caret are
// part of the field's text; getStringValue gives what the player typed without them.
class InputWrapper : public LocalizationNode {
public:
    using Callback = engine::ui::TextField::EventCallback;

    static constexpr char kCaret = '|';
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
    bool isCaretShown() const { return _caretShown; }

private:
    void onEvent(engine::ui::TextField* sender, engine::ui::TextField::EventType type);
    void onAttach();
    void onDetach();
    void onInsert();
    void onDelete();
    void blink(float);
    void stopBlinking();

    bool isAttached() const { return _attachCount > 0; }
    bool showsHint() const;
    // The hint for an empty text or the hint itself, else the text in the input colour.
    void showTextOrHint(const std::string& text);
    void show(const std::string& text, const engine::Color4B& color);
    void show(const std::string& text);
    std::string text() const;

    engine::RefPtr<engine::ui::TextField> _textField;
    std::string _hintKey;
    std::string _hint;
    engine::Color4B _hintColor;
    engine::Color4B _inputColor{255, 255, 255, 255};
    std::int32_t _attachCount = 0;
    bool _caretShown = false;
    Callback _callback;
};
