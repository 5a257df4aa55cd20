#include "engine/io/Value.h"

#include <charconv>

namespace engine {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

template <class Number>
Number numberFromText(const std::string& text) {
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string textFromDouble(double number) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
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
                          [](double d) { return static_cast<std::int64_t>(d); },
                          [](const std::string& s) { return numberFromText<std::int64_t>(s); },
                          [](const auto&) -> std::int64_t { return 0; },
                      },
                      _data);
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
    const auto* vector = std::get_if<std::shared_ptr<const ValueVector>>(&_data);
    return vector ? **vector : emptyContainer<ValueVector>();
}

const ValueMap& Value::asValueMap() const {
    const auto* map = std::get_if<std::shared_ptr<const ValueMap>>(&_data);
    return map ? **map : emptyContainer<ValueMap>();
}

bool Value::operator==(const Value& other) const {
    if (getType() != other.getType())
        return false;
    switch (getType()) {
    case Type::Vector: return asValueVector() == other.asValueVector();
    case Type::Map: return asValueMap() == other.asValueMap();
    default: return _data == other._data;
    }
}

} // namespace engine
