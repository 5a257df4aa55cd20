#pragma once

#include "engine/ui/LayoutProperties.h"
#include "engine/ui/Widget.h"

#include <string>

// Applies the custom properties of a "CustomLabel" layout widget: "LocalString", the key it
// shows. Without it the label keeps the text the layout gave it, until the first language
// switch empties it.
class LocalLabelReader {
public:
    static constexpr const char* kClassName = "CustomLabel";

    static LocalLabelReader& getInstance();
    // Makes "CustomLabel" known to the layout loader; start-up calls it before any layout loads.
    static void registerWithLoader();

    virtual ~LocalLabelReader() = default;
    virtual void setProperties(const std::string& classType, engine::ui::Widget* widget,
                               const engine::ui::LayoutProperties& options);

protected:
    LocalLabelReader() = default;
};
