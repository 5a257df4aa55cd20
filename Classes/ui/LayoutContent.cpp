/*
 * Loads a layout into an owner node and returns a plain pointer, the owner's child list keeping
 * the layout alive.
 */
#include "ui/LayoutContent.h"

#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

engine::ui::Widget* LayoutContent::attach(engine::Node* owner, const std::string& file) {
    auto layout = engine::ui::LayoutReader::load(file);
    if (!layout)
        return nullptr;
    owner->addChild(layout);
    owner->setContentSize(layout->getContentSize());
    return layout.get();
}
