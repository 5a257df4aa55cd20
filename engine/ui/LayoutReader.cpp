/*
 * Turns layout JSON into a widget tree in stages: parse the text, check that the top is an object
 * with a "root", build the widgets, then read the animations against the finished tree. The first
 * stage that fails ends the load through report. The registered custom classes are one
 * process-wide table, handed to the builder on every load, so a class must be registered before a
 * layout that uses it is loaded.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/io/FileUtils.h"
#include "engine/ui/LayoutAnimationReader.h"
#include "engine/ui/LayoutJson.h"
#include "engine/ui/WidgetTreeBuilder.h"

#include <cstdio>

namespace engine::ui {

namespace {

// The table is created on first call, so registering from another file's static initializer works
// whatever the initialization order.
WidgetTreeBuilder::CustomClasses& customClasses() {
    static WidgetTreeBuilder::CustomClasses classes;
    return classes;
}

RefPtr<Widget> report(const std::string& sourceName, const std::string& problem) {
    std::fprintf(stderr, "LayoutReader: %s: %s\n", sourceName.c_str(), problem.c_str());
    return nullptr;
}

} // namespace

RefPtr<Widget> LayoutReader::load(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path))
        return report(path, "no such file");
    return loadString(files.getStringFromFile(path), path);
}

RefPtr<Widget> LayoutReader::loadString(const std::string& json, const std::string& sourceName) {
    Value document;
    std::string problem;
    if (!LayoutJson::parse(json, document, problem))
        return report(sourceName, "bad JSON: " + problem);
    if (document.getType() != Value::Type::Map)
        return report(sourceName, "the file must hold one JSON object");

    // `file` and `root` share one error record, so the ok() check below also catches a "root" of
    // the wrong type. An absent "root" reads as an empty object without an error, which is why
    // has() is asked separately.
    const LayoutProperties file(document);
    const LayoutProperties root = file.getObject("root");
    if (!file.ok())
        return report(sourceName, file.error());
    if (!file.has("root"))
        return report(sourceName, "property \"root\" is missing");

    WidgetTreeBuilder builder(customClasses());
    RefPtr<Widget> widget = builder.build(root);
    if (!widget)
        return report(sourceName, builder.error());
    // Runs last because animations refer to widgets of the built tree. On failure the only
    // reference held here goes out of scope.
    if (!LayoutAnimationReader::read(file, *widget, problem))
        return report(sourceName, problem);
    return widget;
}

void LayoutReader::registerCustomClass(const std::string& className, Factory factory, PropertyReader reader) {
    // Registering a name again replaces its earlier factory and reader.
    customClasses()[className] = {std::move(factory), std::move(reader)};
}

void LayoutReader::unregisterCustomClass(const std::string& className) { customClasses().erase(className); }

} // namespace engine::ui
