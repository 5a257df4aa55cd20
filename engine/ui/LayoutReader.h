#pragma once

#include "engine/ui/LayoutProperties.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

// Loads layout files (our own JSON format, see docs/layout-format.md) into widget trees. The
// root widget owns the file's named animations (Widget::getLayoutAnimation).
//
// Any problem (unreadable file, bad JSON, unknown class, a property of the wrong type, an
// animation naming a missing widget) gives one line on stderr that names the file and the
// widget path or animation, and a null result; nothing of the tree is kept.
class LayoutReader {
public:
    using Factory = std::function<RefPtr<Widget>()>;
    // Applies the widget's `custom` object (empty when the layout has none) after the standard
    // properties of its class. Type errors found through `custom` fail the load.
    using PropertyReader = std::function<void(Widget* widget, const LayoutProperties& custom)>;

    // The file is found through FileUtils.
    static RefPtr<Widget> load(const std::string& path);
    // The same for a layout already in memory; `sourceName` names it in the stderr line.
    static RefPtr<Widget> loadString(const std::string& json, const std::string& sourceName);

    // A class name that layouts can use; it is looked up before the built-in classes. The
    // factory's widget gets the standard properties of the built-in class it derives from.
    static void registerCustomClass(const std::string& className, Factory factory, PropertyReader reader);
    static void unregisterCustomClass(const std::string& className);
};

} // namespace engine::ui
