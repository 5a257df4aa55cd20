/*
 * Reads a recorded session back into a start and a list of events, and supplies the names and the
 * start line that the recorder writes. load takes the first line as the start, which decides
 * whether the session can be replayed at all, then turns each later line into an event and insists
 * that an end line comes last. The helpers below it return false for a bad line, and the JSON
 * library's exceptions are caught one level above them, so a damaged file ends in a message with
 * its path and not in a crash. Packets are rebuilt as header plus body.
 */
#include "Recording.h"

// Recording
//   the first line
//   one line per event
//   the file

#include "net/NetPacketHead.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Json = nlohmann::json;
using ErrorCode = engine::WebSocket::ErrorCode;

// One table for both directions: errorName looks up a name when recording, readConnectionEvent a
// code when reading. The names are part of the file format, so changing one makes older recordings
// with that error unreadable.
const std::map<std::string, ErrorCode>& errorNames() {
    static const std::map<std::string, ErrorCode> names = {
        {"connection failure", ErrorCode::ConnectionFailure},
        {"time-out", ErrorCode::TimeOut},
        {"message too large", ErrorCode::MessageTooLarge},
        {"unknown", ErrorCode::Unknown},
    };
    return names;
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    // Fixed with a precision of 3 means three decimals: 1.5 gives "1.500 s".
    text.precision(3);
    text << std::fixed << seconds << " s";
    return text.str();
}

bool fromHex(const std::string& hex, std::vector<std::uint8_t>& bytes) {
    // An odd count cannot be whole bytes. Empty text is fine and gives no bytes, as for a packet
    // that is only a header.
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // The width of 2 in the format keeps each read to one byte's digits, so "2f01" gives 0x2f
        // and then 0x01.
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

std::vector<std::uint8_t> packetOf(const Json& line, const std::vector<std::uint8_t>& body) {
    // A missing key or a value that is not a number makes these reads throw; readEventLine catches
    // that and reports the line.
    tagNetPacketHead head{};
    head.id1 = line.at("id1").get<std::uint16_t>();
    head.id2 = line.at("id2").get<std::uint16_t>();
    head.code = line.at("code").get<std::uint16_t>();
    // The header as it came, whatever its length says, unless blanking a secret changed the body.
    head.length =
        line.contains("redacted") ? static_cast<std::uint16_t>(body.size()) : line.at("length").get<std::uint16_t>();
    std::vector<std::uint8_t> packet(sizeof head);
    std::memcpy(packet.data(), &head, sizeof head);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// ---- the first line ----

bool readStart(const Json& line, Recording::Start& start, std::string& why) {
    // Text that was not JSON arrives here as a discarded value, which is no object, so it gets
    // this message too. Each reason is worded to follow the file's path in load's error.
    if (!line.is_object() || !line.contains("recording")) {
        why = "has no start line: it was recorded by a lumora that did not write what a replay needs; record it "
              "again";
        return false;
    }
    // The format is checked before the other fields are read, since another format may give them a
    // different meaning.
    const int format = line.value("recording", 0);
    if (format != Recording::kFormat) {
        why = "is in recording format " + std::to_string(format) + ", and this lumora reads format " +
              std::to_string(Recording::kFormat);
        return false;
    }
    // Missing fields take these defaults. For virtualTime and freshData the default is false, so a
    // start line that leaves either out is refused below.
    start.language = line.value("language", "");
    start.serverIp = line.value("serverIp", "");
    start.serverPort = line.value("serverPort", "");
    start.deviceId = line.value("deviceId", "");
    start.seed = line.value("seed", 0L);
    start.virtualTime = line.value("virtualTime", false);
    start.freshData = line.value("freshData", false);
    if (!start.virtualTime) {
        why = "was recorded in real time; only a session driven in virtual time (--virtual-time --control stdio) "
              "replays frame for frame";
        return false;
    }
    if (!start.freshData) {
        why = "was recorded with a data folder that held settings already, and a replay starts from none: record "
              "it with a new --data-dir";
        return false;
    }
    return true;
}

bool readStartLine(const Json& line, Recording::Start& start, std::string& why) {
    // Reading a field with a default still throws when the key is there with the wrong type, such
    // as a number for "language".
    try {
        return readStart(line, start, why);
    } catch (const Json::exception&) {
        why = "has a start line that is not one of a recording";
        return false;
    }
}

// ---- one line per event ----

bool readPacket(const Json& line, Recording::Event& event) {
    std::vector<std::uint8_t> bytes;
    // A packet shorter than a header was recorded as raw hex, with no ids and no body, so its
    // bytes are taken as they are.
    if (line.contains("malformed")) {
        if (!fromHex(line.at("malformed").get<std::string>(), bytes))
            return false;
        event.packet = bytes;
        return true;
    }
    if (!fromHex(line.at("body").get<std::string>(), bytes))
        return false;
    event.packet = packetOf(line, bytes);
    return true;
}

bool readConnectionEvent(const Json& line, Recording::Event& event) {
    const std::string what = line.at("event").get<std::string>();
    if (what == "opened" || what == "closed") {
        event.kind = what == "opened" ? Recording::Kind::Opened : Recording::Kind::Closed;
        return true;
    }
    // The lookup comes before the kind is checked, which is harmless for other events: a missing
    // "error" reads as "", which is not in the table. An error event with an unknown name is
    // refused, not turned into "unknown".
    const auto error = errorNames().find(line.value("error", ""));
    if (what != "error" || error == errorNames().end())
        return false;
    event.kind = Recording::Kind::Error;
    event.error = error->second;
    return true;
}

// False for a line that is no event of this format.
bool readEvent(const Json& line, Recording::Event& event) {
    // Every event needs a time; without one this throws and the line is refused.
    event.time = line.at("time").get<double>();
    // The kind of a line is told by which key it has, tested in this order. End and command lines
    // carry no connection number, so they must be handled before "connection" is read.
    if (line.contains("end")) {
        event.kind = Recording::Kind::End;
        event.scene = line.value("scene", "");
        event.hash = line.value("hash", "");
        event.nodes = line.value("nodes", "");
        return true;
    }
    if (line.contains("command")) {
        event.kind = Recording::Kind::Command;
        event.command = line.at("command");
        event.ok = line.at("ok").get<bool>();
        event.scene = line.value("scene", "");
        event.hash = line.value("hash", "");
        event.nodes = line.value("nodes", "");
        // The command is stored before it is checked, but a false result makes load discard the
        // whole recording.
        return event.command.is_object();
    }
    event.connection = line.at("connection").get<int>();
    if (line.contains("open")) {
        event.kind = Recording::Kind::Open;
        event.url = line.at("open").get<std::string>();
        return true;
    }
    if (line.contains("event"))
        return readConnectionEvent(line, event);
    const std::string direction = line.at("direction").get<std::string>();
    if (direction != "sent" && direction != "received")
        return false;
    // Direction is checked against both words first, so that anything other than "sent" is surely
    // "received" here.
    event.kind = direction == "sent" ? Recording::Kind::Sent : Recording::Kind::Received;
    return readPacket(line, event);
}

bool readEventLine(const std::string& text, bool ended, Recording::Event& event, std::string& why) {
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object
    // tests below.
    const Json line = Json::parse(text, nullptr, false);
    // Tested before the ended check: recording twice into one file puts a start line after the end
    // line, and this message explains that better than "a line follows the end".
    if (line.is_object() && line.contains("recording")) {
        why = "a second session follows the first: replay takes a file of one session";
        return false;
    }
    if (ended) {
        why = "a line follows the end of the session";
        return false;
    }
    bool read = false;
    try {
        read = line.is_object() && readEvent(line, event);
    } catch (const Json::exception&) {
        read = false;
    }
    // Only the first 80 characters are quoted, as a packet's line can be very long.
    if (!read)
        why = "not an event of a recording: " + text.substr(0, 80);
    return read;
}

} // namespace

Json Recording::Start::toJson() const {
    // The keys must match those readStart reads. "recording" both marks the line as a start and
    // holds the format number.
    return {{"recording", kFormat}, {"language", language}, {"serverIp", serverIp},       {"serverPort", serverPort},
            {"deviceId", deviceId}, {"seed", seed},         {"virtualTime", virtualTime}, {"freshData", freshData}};
}

const char* Recording::errorName(ErrorCode error) {
    for (const auto& [name, code] : errorNames()) {
        if (code == error)
            return name.c_str();
    }
    // Reached for a code missing from the table; the name is one the reader accepts.
    return "unknown";
}

std::string Recording::packetName(const std::vector<std::uint8_t>& packet) {
    tagNetPacketHead head{};
    // A malformed packet can be this short, and copying a header out of it would read past its
    // end.
    if (packet.size() < sizeof head)
        return "a packet of " + std::to_string(packet.size()) + " bytes, shorter than a header";
    std::memcpy(&head, packet.data(), sizeof head);
    // For example, ids 3 and 12 with code 0 give "3/12 code 0".
    return std::to_string(head.id1) + "/" + std::to_string(head.id2) + " code " + std::to_string(head.code);
}

std::string Recording::Event::describe() const {
    std::string what;
    switch (kind) {
    case Kind::Open: what = "connection " + std::to_string(connection) + " opening " + url; break;
    case Kind::Opened: what = "connection " + std::to_string(connection) + " opened"; break;
    case Kind::Sent: what = "sent " + packetName(packet); break;
    case Kind::Received: what = "received " + packetName(packet); break;
    case Kind::Error: what = "connection " + std::to_string(connection) + " failing: " + errorName(error); break;
    case Kind::Closed: what = "connection " + std::to_string(connection) + " closed"; break;
    case Kind::Command: what = command.dump(); break;
    case Kind::End: what = "the end, on " + scene; break;
    }
    // The time and the line number let a reader find the event in the file.
    return what + " at " + secondsText(time) + " (line " + std::to_string(line) + ")";
}

// ---- the file ----

std::optional<Recording> Recording::load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    std::string text;
    if (!std::getline(file, text)) {
        error = path + " is empty";
        return std::nullopt;
    }
    Recording recording;
    std::string why;
    if (!readStartLine(Json::parse(text, nullptr, false), recording._start, why)) {
        error = path + " " + why;
        return std::nullopt;
    }
    bool ended = false;
    // Counting starts at 2 because the start line was the first. Blank lines are counted as well,
    // since continue still runs the increment, so the numbers in errors match those of an editor.
    for (int number = 2; std::getline(file, text); ++number) {
        // A file edited by hand may end in a blank line.
        if (text.empty())
            continue;
        Event event;
        event.line = number;
        if (!readEventLine(text, ended, event, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        // Once this is true, readEventLine refuses any further line, so at the end of the file it
        // means that the last event is the end.
        ended = event.kind == Kind::End;
        recording._events.push_back(std::move(event));
    }
    if (!ended) {
        error = path + " has no end line with the final scene: the session did not end with the driver's quit";
        return std::nullopt;
    }
    return recording;
}
