/*
 * Turns the callbacks of a socket into an ordered log of short texts that tests can compare. The
 * callbacks log through record(), which also counts the calls that come in on a thread other than
 * the recorder's own. Message and close hooks run last, after the entry is written, so whatever
 * they trigger is logged behind it.
 */
#include "RecordingDelegate.h"

#include <algorithm>

namespace {

std::string nameOf(engine::WebSocket::ErrorCode error) {
    using ErrorCode = engine::WebSocket::ErrorCode;
    switch (error) {
    case ErrorCode::ConnectionFailure: return "ConnectionFailure";
    case ErrorCode::TimeOut: return "TimeOut";
    case ErrorCode::MessageTooLarge: return "MessageTooLarge";
    case ErrorCode::Unknown: return "Unknown";
    }
    // Reached only by a value that is none of the enumerators. Without a default label the
    // compiler can warn when a new one has no case.
    return "?";
}

} // namespace

void RecordingDelegate::onOpen(engine::WebSocket&) { record("open"); }

void RecordingDelegate::onMessage(engine::WebSocket& socket, std::span<const std::uint8_t> data, bool isBinary) {
    // Binary data is logged by size and text by content: five bytes give "binary:5", the text hi
    // gives "text:hi". The bytes themselves are copied into messages, as the span is only a view.
    record(isBinary ? "binary:" + std::to_string(data.size()) : "text:" + std::string(data.begin(), data.end()));
    messages.emplace_back(data.begin(), data.end());
    if (whenMessage)
        whenMessage(socket);
}

void RecordingDelegate::onError(engine::WebSocket&, engine::WebSocket::ErrorCode error) {
    record("error:" + nameOf(error));
}

void RecordingDelegate::onClose(engine::WebSocket& socket) {
    record("close");
    // The hook may release the socket, so nothing may use the reference after it.
    if (whenClosed)
        whenClosed(socket);
}

bool RecordingDelegate::has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
}

void RecordingDelegate::record(std::string event) {
    if (std::this_thread::get_id() != _mainThread)
        ++eventsOffTheMainThread;
    events.push_back(std::move(event));
}
