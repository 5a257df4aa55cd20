/*
 * Converts JSON text into nested engine values in one pass. The parser reports events to
 * ValueBuilder, which keeps a stack of the objects and arrays still open; a finished value goes
 * into the innermost one, or becomes the result when none is open. A handler that returns false
 * ends the parse, and the first reason recorded is the one the caller gets.
 */
#include "engine/ui/LayoutJson.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace engine::ui {

namespace {

// Builds values straight from the parser's events, without an intermediate document.
class ValueBuilder {
public:
    using json = nlohmann::json;

    bool null() { return put(Value()); }
    bool boolean(bool value) { return put(Value(value)); }
    bool number_integer(json::number_integer_t value) { return put(Value(static_cast<std::int64_t>(value))); }
    bool number_unsigned(json::number_unsigned_t value) {
        // 9223372036854775807 still fits a signed 64-bit integer; from 9223372036854775808 on the
        // value is stored as a double and may lose its last digits.
        if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return put(Value(static_cast<double>(value)));
        }
        return put(Value(static_cast<std::int64_t>(value)));
    }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(Value(value)); }
    bool string(json::string_t& value) { return put(Value(std::move(value))); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool key(json::string_t& key) {
        // The key waits in the open object's level until its value is complete, so keys of nested
        // objects cannot overwrite it.
        _stack.back().key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
        std::string message = error.what();
        const size_t tagEnd = message.find("] ");
        return fail(tagEnd == std::string::npos ? message : message.substr(tagEnd + 2));
    }

    Value& result() { return _result; }
    const std::string& error() const { return _error; }

private:
    struct Level {
        bool isObject;
        ValueMap map;
        ValueVector vector;
        std::string key;
    };

    bool fail(std::string message) {
        if (_error.empty())
            _error = std::move(message);
        return false;
    }

    bool open(bool isObject) {
        // With a limit of 128, the 128th nested container still opens and the 129th is refused.
        if (_stack.size() >= LayoutJson::kMaxDepth)
            return fail("nesting deeper than the layout reader allows");
        _stack.push_back({isObject, {}, {}, {}});
        return true;
    }

    // The level is popped before put(), so that the finished container lands in its parent and not
    // in itself.
    bool close() {
        Level level = std::move(_stack.back());
        _stack.pop_back();
        return put(level.isObject ? Value(std::move(level.map)) : Value(std::move(level.vector)));
    }

    bool put(Value value) {
        if (_stack.empty()) {
            _result = std::move(value);
            return true;
        }
        Level& level = _stack.back();
        if (level.isObject) {
            // When an object repeats a key, the last value replaces the earlier one.
            level.map.insert_or_assign(level.key, std::move(value));
        } else {
            level.vector.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Level> _stack;
    Value _result;
    std::string _error;
};

} // namespace

bool LayoutJson::parse(const std::string& text, Value& out, std::string& error) {
    ValueBuilder builder;
    const bool parsed = nlohmann::json::sax_parse(text, &builder);
    if (!parsed) {
        error = builder.error().empty() ? "not valid JSON" : builder.error();
        return false;
    }
    // Assigned only after a complete parse, so `out` keeps its old value on failure.
    out = std::move(builder.result());
    return true;
}

} // namespace engine::ui
