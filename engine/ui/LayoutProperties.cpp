/*
 * Gives typed, checked access to one JSON object. A missing key yields the caller's fallback
 * silently, while a value of the wrong kind yields the fallback and records an error. Objects
 * obtained through getObject() and getObjectArray() share the parent's error text, in which only
 * the first message is kept. A caller can therefore read many properties in a row, check once at
 * the end, and still learn what went wrong first.
 */
#include "engine/ui/LayoutProperties.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

bool isNumber(const Value& value) {
    return value.getType() == Value::Type::Integer || value.getType() == Value::Type::Double;
}

// A double without a fraction counts as whole, so 3.0 is accepted where 3 is, while 3.5, infinity
// and NaN are not.
bool isWholeNumber(const Value& value) {
    if (value.getType() == Value::Type::Integer)
        return true;
    if (value.getType() != Value::Type::Double)
        return false;
    const double number = value.asDouble();
    return std::isfinite(number) && std::floor(number) == number;
}

bool isInt(const Value& value) {
    if (!isWholeNumber(value))
        return false;
    // Comparing as double is exact for the whole int range, and larger 64-bit integers stay
    // outside it even after rounding.
    const double number = value.asDouble();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

bool isByte(const Value& value) { return isWholeNumber(value) && value.asDouble() >= 0 && value.asDouble() <= 255; }

// Colours: `minCount` to `maxCount` whole numbers from 0 to 255.
bool readBytes(const Value& value, size_t minCount, size_t maxCount, uint8_t* out) {
    if (value.getType() != Value::Type::Vector)
        return false;
    const ValueVector& items = value.asValueVector();
    if (items.size() < minCount || items.size() > maxCount)
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isByte(items[i]))
            return false;
        out[i] = static_cast<uint8_t>(items[i].asInt());
    }
    return true;
}

} // namespace

// Starts a fresh error text; the other constructor joins an existing one.
LayoutProperties::LayoutProperties(Value object)
    : LayoutProperties(std::move(object), std::make_shared<std::string>()) {}

// A value that is not a map is replaced by an empty one, so lookups on it simply find nothing.
LayoutProperties::LayoutProperties(Value object, std::shared_ptr<std::string> errors)
    : _object(object.getType() == Value::Type::Map ? std::move(object) : Value(ValueMap{})),
      _errors(std::move(errors)) {}

bool LayoutProperties::has(const std::string& key) const { return values().count(key) != 0; }

// Returns a reference to a shared null value for a missing key, so a caller cannot tell it from an
// explicit null; has() can.
const Value& LayoutProperties::get(const std::string& key) const {
    static const Value absent;
    const auto found = values().find(key);
    return found == values().end() ? absent : found->second;
}

// Later messages are dropped because they may only follow from the first. It can be const because
// the text sits behind a shared pointer, outside the object itself.
void LayoutProperties::fail(const std::string& message) const {
    if (_errors->empty())
        *_errors = message;
}

// Returns `valid` unchanged, so getters can record the error and choose between value and fallback
// in one expression.
bool LayoutProperties::expect(const std::string& key, bool valid, const char* what) const {
    if (!valid)
        fail("property \"" + key + "\" must be " + what);
    return valid;
}

bool LayoutProperties::getBool(const std::string& key, bool fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    return expect(key, value.getType() == Value::Type::Boolean, "true or false") ? value.asBool() : fallback;
}

int LayoutProperties::getInt(const std::string& key, int fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    return expect(key, isInt(value), "a whole number from -2147483648 to 2147483647") ? value.asInt() : fallback;
}

float LayoutProperties::getFloat(const std::string& key, float fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    return expect(key, isNumber(value), "a number") ? value.asFloat() : fallback;
}

std::string LayoutProperties::getString(const std::string& key, const std::string& fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    return expect(key, value.getType() == Value::Type::String, "a text") ? value.asString() : fallback;
}

uint8_t LayoutProperties::getByte(const std::string& key, uint8_t fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    return expect(key, isByte(value), "a whole number from 0 to 255") ? static_cast<uint8_t>(value.asInt()) : fallback;
}

// `out` must hold maxCount floats. It may be partly filled when this returns false, so callers use
// it only after success.
bool LayoutProperties::readNumbers(const std::string& key, size_t minCount, size_t maxCount, float* out,
                                   const char* what) const {
    const Value& value = get(key);
    bool valid = value.getType() == Value::Type::Vector;
    const ValueVector& items = value.asValueVector();
    valid = valid && items.size() >= minCount && items.size() <= maxCount;
    for (size_t i = 0; valid && i < items.size(); ++i) {
        valid = isNumber(items[i]);
        if (valid)
            out[i] = items[i].asFloat();
    }
    return expect(key, valid, what);
}

Vec2 LayoutProperties::getVec2(const std::string& key, const Vec2& fallback) const {
    float n[2];
    if (!has(key) || !readNumbers(key, 2, 2, n, "[x, y]: two numbers"))
        return fallback;
    return {n[0], n[1]};
}

Vec2 LayoutProperties::getScale(const std::string& key, const Vec2& fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    // A single number scales both axes: 2 gives (2, 2), the same as [2, 2].
    if (isNumber(value))
        return {value.asFloat(), value.asFloat()};
    float n[2];
    if (!readNumbers(key, 2, 2, n, "a number or [x, y]: two numbers"))
        return fallback;
    return {n[0], n[1]};
}

Size LayoutProperties::getSize(const std::string& key, const Size& fallback) const {
    float n[2];
    if (!has(key) || !readNumbers(key, 2, 2, n, "[width, height]: two numbers"))
        return fallback;
    return {n[0], n[1]};
}

Rect LayoutProperties::getRect(const std::string& key, const Rect& fallback) const {
    float n[4];
    if (!has(key) || !readNumbers(key, 4, 4, n, "[x, y, width, height]: four numbers"))
        return fallback;
    return {n[0], n[1], n[2], n[3]};
}

Color3B LayoutProperties::getColor3B(const std::string& key, const Color3B& fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    uint8_t c[3];
    if (!expect(key, readBytes(value, 3, 3, c), "[r, g, b]: three whole numbers from 0 to 255"))
        return fallback;
    return {c[0], c[1], c[2]};
}

Color4B LayoutProperties::getColor4B(const std::string& key, const Color4B& fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    // Alpha is preset to 255, so [255, 128, 0] gives an opaque colour and a fourth number
    // overrides it.
    uint8_t c[4] = {0, 0, 0, 255};
    if (!expect(key, readBytes(value, 3, 4, c), "[r, g, b] or [r, g, b, a]: whole numbers from 0 to 255")) {
        return fallback;
    }
    return {c[0], c[1], c[2], c[3]};
}

// Returns the position of the matching name in `choices`, so callers can cast it to an enum listed
// in the same order. The comparison is exact, including upper and lower case.
int LayoutProperties::getChoice(const std::string& key, std::initializer_list<const char*> choices,
                                int fallback) const {
    const Value& value = get(key);
    if (value.isNull())
        return fallback;
    if (value.getType() == Value::Type::String) {
        int index = 0;
        for (const char* choice : choices) {
            if (value.asString() == choice)
                return index;
            ++index;
        }
    }
    // Reached for an unknown name as well as for a value that is not text. With choices "a" and
    // "b" the message ends in: must be one of "a", "b".
    std::string what = "one of";
    const char* separator = " ";
    for (const char* choice : choices) {
        what += separator + std::string("\"") + choice + "\"";
        separator = ", ";
    }
    expect(key, false, what.c_str());
    return fallback;
}

// A missing or malformed object comes back as an empty one, so callers can go on reading and get
// their fallbacks; only the malformed case records an error.
LayoutProperties LayoutProperties::getObject(const std::string& key) const {
    const Value& value = get(key);
    const bool valid = value.isNull() || value.getType() == Value::Type::Map;
    expect(key, valid, "an object");
    return LayoutProperties(valid ? value : Value(), _errors);
}

std::vector<LayoutProperties> LayoutProperties::getObjectArray(const std::string& key) const {
    std::vector<LayoutProperties> objects;
    const Value& value = get(key);
    if (value.isNull())
        return objects;
    bool valid = value.getType() == Value::Type::Vector;
    // One item that is not an object rejects the whole array, so callers never get a shortened
    // list whose indexes no longer match the file.
    for (const Value& item : value.asValueVector())
        valid = valid && item.getType() == Value::Type::Map;
    if (!expect(key, valid, "an array of objects"))
        return objects;
    objects.reserve(value.asValueVector().size());
    for (const Value& item : value.asValueVector())
        objects.emplace_back(item, _errors);
    return objects;
}

} // namespace engine::ui
