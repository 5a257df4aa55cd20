/*
 * Counts, cuts and deletes by code point, relying on each UTF-8 character having exactly one byte
 * that is not a continuation byte.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Continuation bytes have the top bits 10: 0xA9 & 0xC0 is 0x80.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

size_t Utf8::length(const std::string& text) {
    size_t count = 0;
    for (char byte : text) {
        if (!isContinuation(byte))
            ++count;
    }
    return count;
}

std::string Utf8::prefix(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i]))
            continue;
        // Cuts where the next character starts, so trailing bytes stay with theirs.
        if (seen == count)
            return text.substr(0, i);
        ++seen;
    }
    return text;
}

void Utf8::popBack(std::string& text) {
    while (!text.empty() && isContinuation(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

} // namespace engine::ui
