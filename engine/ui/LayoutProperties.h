#pragma once

#include "engine/base/Types.h"
#include "engine/io/Value.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

// Typed reading of one object of a layout file: a widget, an animation, a key frame, or the
// `custom` object handed to a custom class's reader. A getter gives its fallback when the key
// is absent; when the value has the wrong type it gives the fallback too and records an error.
// Objects read from one another share one record, which keeps the first error.
class LayoutProperties {
public:
    // A map value; anything else reads as an empty object.
    explicit LayoutProperties(Value object);
    LayoutProperties(Value object, std::shared_ptr<std::string> errors);

    bool has(const std::string& key) const;
    const ValueMap& values() const { return _object.asValueMap(); }

    bool getBool(const std::string& key, bool fallback) const;
    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // An integer from 0 to 255 (opacities).
    uint8_t getByte(const std::string& key, uint8_t fallback) const;
    // [x, y]
    Vec2 getVec2(const std::string& key, const Vec2& fallback) const;
    // One number for both, or [x, y].
    Vec2 getScale(const std::string& key, const Vec2& fallback) const;
    // [width, height]
    Size getSize(const std::string& key, const Size& fallback) const;
    // [x, y, width, height]
    Rect getRect(const std::string& key, const Rect& fallback) const;
    // [r, g, b], each 0-255.
    Color3B getColor3B(const std::string& key, const Color3B& fallback) const;
    // [r, g, b] or [r, g, b, a], each 0-255; alpha defaults to 255.
    Color4B getColor4B(const std::string& key, const Color4B& fallback) const;
    // The index of the text among `choices`.
    int getChoice(const std::string& key, std::initializer_list<const char*> choices, int fallback) const;
    // An object; absent gives an empty one.
    LayoutProperties getObject(const std::string& key) const;
    // An array of objects; absent gives none.
    std::vector<LayoutProperties> getObjectArray(const std::string& key) const;
    // The raw value, Null when absent.
    const Value& get(const std::string& key) const;

    // Records a problem found by the caller (a custom reader, a check across properties).
    void fail(const std::string& message) const;
    bool ok() const { return _errors->empty(); }
    const std::string& error() const { return *_errors; }

private:
    bool expect(const std::string& key, bool valid, const char* what) const;
    bool readNumbers(const std::string& key, size_t minCount, size_t maxCount, float* out, const char* what) const;

    Value _object;
    std::shared_ptr<std::string> _errors;
};

} // namespace engine::ui
