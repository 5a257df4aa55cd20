/*
 * Converts a value to the type the caller asks for, and compares values. Each scalar read visits
 * the variant with one handler per convertible alternative and a generic one for the rest, so a
 * mismatched type gives a neutral result instead of an error. Integer reads narrow in steps, from
 * double to 64 bits and from there to int. Container reads hand out references, either into the
 * shared contents or to a static empty container.
 */
#include "engine/io/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Merges lambdas into one visitor. A handler naming the alternative's exact type beats the generic
// `const auto&` one, which is left with null and the containers.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

template <class Number>
Number numberFromText(const std::string& text) {
    // Zeroed because from_chars leaves it untouched when the text does not start with a number:
    // "12px" gives 12, "px" gives 0.
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string textFromDouble(double number) {
    char buffer[32];
    // Writes the shortest digits that read back as the same double, 2.0 as "2", and no terminator.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// Numbers from outside (layouts, property lists) may lie beyond 64 bits; they read as the
// nearest integer that exists, and NaN as zero.
std::int64_t saturatedInt64(double number) {
    if (std::isnan(number))
        return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63, exact in a double
    // Casting an out-of-range double is undefined, so both ends are cut off first. The largest
    // result, 2^63 - 1, has no exact double, hence `>=` against 2^63; -2^63 itself converts
    // exactly and passes.
    if (number >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (number < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

template <class Container>
const Container& emptyContainer() {
    static const Container empty;
    return empty;
}

} // namespace

std::string Value::asString() const {
    return std::visit(Overloaded{
                          [](bool b) -> std::string { return b ? "true" : "false"; },
                          [](std::int64_t i) { return std::to_string(i); },
                          [](double d) { return textFromDouble(d); },
                          [](const std::string& s) { return s; },
                          [](const auto&) { return std::string(); },
                      },
                      _data);
}

std::int64_t Value::asInt64() const {
    return std::visit(Overloaded{
                          [](bool b) -> std::int64_t { return b ? 1 : 0; },
                          [](std::int64_t i) { return i; },
                          [](double d) { return saturatedInt64(d); },
                          [](const std::string& s) { return numberFromText<std::int64_t>(s); },
                          [](const auto&) -> std::int64_t { return 0; },
                      },
                      _data);
}

int Value::asInt() const {
    // Clamped before narrowing: 3000000000 gives 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(asInt64(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double Value::asDouble() const {
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1.0 : 0.0; },
                          [](std::int64_t i) { return static_cast<double>(i); },
                          [](double d) { return d; },
                          [](const std::string& s) { return numberFromText<double>(s); },
                          [](const auto&) { return 0.0; },
                      },
                      _data);
}

bool Value::asBool() const {
    return std::visit(Overloaded{
                          [](bool b) { return b; },
                          [](std::int64_t i) { return i != 0; },
                          [](double d) { return d != 0; },
                          [](const std::string& s) { return s == "true" || numberFromText<double>(s) != 0; },
                          [](const auto&) { return false; },
                      },
                      _data);
}

const ValueVector& Value::asValueVector() const {
    // The returned contents live only as long as some value still shares them.
    const auto* vector = std::get_if<std::shared_ptr<const ValueVector>>(&_data);
    return vector ? **vector : emptyContainer<ValueVector>();
}

const ValueMap& Value::asValueMap() const {
    const auto* map = std::get_if<std::shared_ptr<const ValueMap>>(&_data);
    return map ? **map : emptyContainer<ValueMap>();
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place here: integer 1 and double 1.0 differ.
    if (getType() != other.getType())
        return false;
    switch (getType()) {
    // Comparing the variants would compare the shared pointers' addresses, not the elements.
    case Type::Vector: return asValueVector() == other.asValueVector();
    case Type::Map: return asValueMap() == other.asValueMap();
    default: return _data == other._data;
    }
}

} // namespace engine
