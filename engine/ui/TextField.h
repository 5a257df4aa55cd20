#pragma once

#include "engine/2d/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A one-line text input. The platform's input method (or a test host) drives it through
// attachWithIME / detachWithIME / insertText / deleteBackward, and every change is reported
// to the event callback. A touch released on the field attaches the input method. The field
// shows the placeholder in its colour while empty and detached, and one mask character per
// character in password mode. The caret is drawn after what the field shows and is never
// part of its text. Its size follows what it shows unless a text area is set.
class TextField : public Widget {
public:
    enum class EventType { ATTACH, DETACH, INSERT, DELETE };
    using EventCallback = std::function<void(TextField* sender, EventType type)>;

    static RefPtr<TextField> create();
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    // Cut to the maximum length when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // In characters, not bytes.
    size_t getStringLength() const;

    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return _placeholderColor; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);

    // Characters, counted as the user sees them; 0 or less with the limit on allows nothing.
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const std::string& mask);

    // Input method. ATTACH and DETACH come when the state changes; INSERT and DELETE only
    // while attached and when the text changed. A line break ends the input: the text before
    // it is inserted and the input method detaches.
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return _attached; }
    void insertText(const std::string& text);
    void deleteBackward();
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // Drawn after the text; whoever drives the input method makes it blink.
    void setCaretShown(bool shown);
    bool isCaretShown() const { return _caretShown; }

    // What the field shows, without the caret: the text, its mask, or the placeholder.
    const std::string& getDisplayedText() const { return _displayed; }
    bool isShowingPlaceHolder() const { return _text.empty() && !_attached; }
    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    TextField();
    void onTouchPhase(TouchEventType type, Touch* touch) override;

private:
    std::string fitted(const std::string& text) const;
    void refreshLabel();
    void report(EventType type);

    RefPtr<Label> _label;
    std::string _text;
    std::string _placeholder;
    Color4B _placeholderColor{166, 166, 166, 255};
    Color4B _textColor{255, 255, 255, 255};
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _passwordEnabled = false;
    std::string _passwordMask = "*";
    bool _fixedArea = false;
    bool _attached = false;
    bool _caretShown = false;
    std::string _displayed;
    EventCallback _eventCallback;
};

} // namespace engine::ui
