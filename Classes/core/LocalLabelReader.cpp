/*
 * Connects the layout loader to LocalLabel: createInstance supplies the widget, and the lambda
 * passes its custom properties on to the one shared reader.
 */
#include "core/LocalLabelReader.h"

#include "core/LocalLabel.h"
#include "engine/ui/LayoutReader.h"

LocalLabelReader& LocalLabelReader::getInstance() {
    static auto* reader = new LocalLabelReader();
    return *reader;
}

void LocalLabelReader::registerWithLoader() {
    engine::ui::LayoutReader::registerCustomClass(
        kClassName, &LocalLabel::createInstance,
        [](engine::ui::Widget* widget, const engine::ui::LayoutProperties& custom) {
            getInstance().setProperties(kClassName, widget, custom);
        });
}

void LocalLabelReader::setProperties(const std::string& classType, engine::ui::Widget* widget,
                                     const engine::ui::LayoutProperties& options) {
    auto* label = dynamic_cast<LocalLabel*>(widget);
    // A widget of another type fails the cast and is left untouched, as is a label without the
    // property.
    if (!label || !options.has("LocalString"))
        return;
    label->setLocalString(options.getString("LocalString"));
}
