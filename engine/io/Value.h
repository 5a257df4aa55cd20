#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;

// One value of a property list or other nested data. A value does not change once made, so
// copies of maps and vectors share their contents.
class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool value) : _data(value) {}
    Value(int value) : _data(std::int64_t{value}) {}
    Value(std::int64_t value) : _data(value) {}
    Value(double value) : _data(value) {}
    Value(const char* value) : _data(std::string(value)) {}
    Value(std::string value) : _data(std::move(value)) {}
    Value(ValueVector value) : _data(std::make_shared<const ValueVector>(std::move(value))) {}
    Value(ValueMap value) : _data(std::make_shared<const ValueMap>(std::move(value))) {}

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Numbers, booleans and number texts convert into each other (integers saturating at their
    // type's limits); anything else gives zero, false, the empty text or the empty container.
    std::string asString() const;
    std::int64_t asInt64() const;
    // Out-of-range numbers saturate.
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    bool asBool() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Deep: two maps are equal when they hold equal values under the same keys.
    bool operator==(const Value& other) const;

private:
    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const ValueVector>,
                 std::shared_ptr<const ValueMap>>
        _data;
};

} // namespace engine
