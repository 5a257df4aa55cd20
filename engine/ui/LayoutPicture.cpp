/*
 * Reads a picture reference that is either plain text, taken as a local file, or an object naming
 * an atlas frame.
 */
#include "engine/ui/LayoutPicture.h"

#include "engine/2d/SpriteFrameCache.h"

namespace engine::ui {

bool LayoutPicture::read(const LayoutProperties& properties, const std::string& key, LayoutPicture& out) {
    const Value& value = properties.get(key);
    if (value.isNull())
        return false;
    if (value.getType() == Value::Type::String) {
        out = {value.asString(), Widget::TextureResType::LOCAL};
        return true;
    }
    // This reader has its own error text, so its messages do not reach `properties`; the single
    // message below covers the object's faults.
    const LayoutProperties frame(value.getType() == Value::Type::Map ? value : Value());
    const std::string name = frame.getString("frame");
    const std::string atlas = frame.getString("atlas");
    if (value.getType() != Value::Type::Map || name.empty() || !frame.ok()) {
        properties.fail("property \"" + key + "\" must be a file name or {\"frame\": name, \"atlas\": plist}");
        return false;
    }
    // Loaded now so that the frame can be found by name later; without "atlas" the frame must get
    // into the cache some other way.
    if (!atlas.empty())
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    out = {name, Widget::TextureResType::PLIST};
    return true;
}

} // namespace engine::ui
