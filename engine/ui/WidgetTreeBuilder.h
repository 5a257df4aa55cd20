#pragma once

#include "engine/ui/LayoutProperties.h"
#include "engine/ui/LayoutReader.h"

#include <string>
#include <unordered_map>

namespace engine::ui {

// Makes the widget tree of one layout file from its "root" object: creates each widget by
// class, applies its class properties, then the common ones, then a custom class's reader,
// then adds its children. Stops at the first problem and names the widget's path in it.
class WidgetTreeBuilder {
public:
    struct CustomClass {
        LayoutReader::Factory factory;
        LayoutReader::PropertyReader reader;
    };
    using CustomClasses = std::unordered_map<std::string, CustomClass>;

    explicit WidgetTreeBuilder(const CustomClasses& customClasses) : _customClasses(customClasses) {}

    // Null with error() set ("widget Frame/BtnOk: ...").
    RefPtr<Widget> build(const LayoutProperties& root);
    const std::string& error() const { return _error; }

private:
    RefPtr<Widget> buildWidget(const LayoutProperties& properties, const std::string& path);
    RefPtr<Widget> create(const std::string& className, const CustomClass*& custom);
    bool addChildren(Widget& parent, const LayoutProperties& properties, const std::string& path);
    RefPtr<Widget> fail(const std::string& path, const std::string& message);

    const CustomClasses& _customClasses;
    std::string _error;
};

} // namespace engine::ui
