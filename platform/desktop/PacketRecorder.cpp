/*
 * Writes a session to a file as JSON lines and keeps a list of the headers sent. The record
 * methods build one JSON object each and pass it to appendLine, which does the writing and does
 * nothing while no file is open; sent headers are collected either way. Packet bodies go through
 * blankSecrets, which picks the message type by the header's id pair. withoutSecrets applies the
 * same blanking to a packet in memory, so a live packet can be compared with a recorded one.
 * recordOpen must come first for a connection, since it gives out the number the later calls take.
 */
#include "PacketRecorder.h"

#include "net/MessageIds.h"
#include "net/NetPacketHead.h"

#include "engine/base/Director.h"

#include "PB/message.pb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

// Two lowercase digits per byte, high half first: 0x2f becomes "2f". Recording reads the digits
// back in the same order.
std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

// Copies the header out instead of casting the pointer, as the packet's bytes need not be aligned
// for the struct. On false, head is left untouched.
bool readHeader(std::span<const std::uint8_t> packet, tagNetPacketHead& head) {
    if (packet.size() < sizeof head)
        return false;
    std::memcpy(&head, packet.data(), sizeof head);
    return true;
}

// A recording is a file people keep and pass around: no password and no session key may stay
// in it, in whichever message they travel. Every field of these names is blanked (kept, so that
// a required one still parses on replay); a test checks that each message of the schema with
// such a field is listed below.
const std::set<std::string>& secretFields() {
    static const std::set<std::string> names = {"password", "sessionkey"};
    return names;
}

// The prototype is the message type's default instance, which protobuf keeps for the life of the
// program, so holding a reference is enough.
struct Carrier {
    std::uint16_t id1;
    std::uint16_t id2;
    const google::protobuf::Message& prototype;
};

// The messages that carry a secret field, by the id pair they travel under.
std::span<const Carrier> carriers() {
    static const Carrier list[] = {
        {ID1_CL, ID2_C2L_LOGIN, msg_c2l_login::default_instance()},
        {ID1_CL, ID2_L2C_LOGIN, msg_l2c_login::default_instance()},
        {ID1_CGA, ID2_C2GA_LOGIN, msg_c2ga_login::default_instance()},
        {ID1_CG_ACCOUNT, ID2_C2G_BIND_ACCOUNT, msg_c2g_bind_account::default_instance()},
    };
    return list;
}

// Both ids must match, because one id1 covers several messages: ID1_CL carries both directions of
// the login. Null means the body has no known secret field.
const google::protobuf::Message* carrierOf(const tagNetPacketHead& head) {
    for (const Carrier& carrier : carriers()) {
        if (carrier.id1 == head.id1 && carrier.id2 == head.id2)
            return &carrier.prototype;
    }
    return nullptr;
}

// The body re-encoded with its secrets blanked, and the names of the fields blanked ("password"),
// comma-separated; nothing blanked when the body holds no secret.
std::string blankSecrets(const tagNetPacketHead& head, std::span<const std::uint8_t> body, std::string& redacted) {
    const google::protobuf::Message* prototype = carrierOf(head);
    if (!prototype)
        return {};
    std::unique_ptr<google::protobuf::Message> message(prototype->New());
    // The partial forms of parsing and serializing accept a message that lacks required fields, so
    // an incomplete one is still blanked.
    if (!message->ParsePartialFromArray(body.data(), static_cast<int>(body.size())))
        return {};
    const google::protobuf::Reflection* reflection = message->GetReflection();
    std::string blanked;
    for (int i = 0; i < message->GetDescriptor()->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* field = message->GetDescriptor()->field(i);
        // Only fields that are present are blanked. Setting an absent one would add it to the body
        // and report a secret that was never there.
        if (!secretFields().count(field->name()) || !reflection->HasField(*message, field))
            continue;
        reflection->SetString(message.get(), field, "");
        blanked += (blanked.empty() ? "" : ",") + field->name();
    }
    // With nothing blanked the re-encoded form is not used, so the caller keeps the original bytes
    // exactly.
    if (blanked.empty() || !message->SerializePartialToString(&redacted))
        return {};
    return blanked;
}

// The Director's clock, the one the game runs on, so in virtual time the recorded times follow the
// driver and not the wall.
double now() { return engine::Director::getInstance().getClock().now(); }

} // namespace

PacketRecorder::~PacketRecorder() {
    if (_file)
        std::fclose(_file);
}

bool PacketRecorder::isSecretField(const std::string& name) { return secretFields().count(name) != 0; }

bool PacketRecorder::searchesForSecrets(const std::string& messageType) {
    return std::any_of(carriers().begin(), carriers().end(), [&](const Carrier& carrier) {
        return carrier.prototype.GetDescriptor()->full_name() == messageType;
    });
}

bool PacketRecorder::openFile(const std::string& path, std::string& error) {
    // The mode applies only when the file is created; an existing file keeps its permissions and
    // its contents, and new lines go after them.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    _file = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!_file) {
        // The reason is taken before close, which could overwrite errno. The descriptor needs
        // closing here only when fdopen failed, since otherwise the stream owns it.
        error = "cannot open " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

void PacketRecorder::recordStart(const Recording::Start& start) { appendLine(start.toJson()); }

int PacketRecorder::recordOpen(const std::string& url) {
    // Numbers start at 1 and are not reused, so two connections to the same URL stay distinct in
    // the file.
    const int connection = ++_connections;
    appendConnectionEvent(connection, nullptr, {{"open", url}});
    return connection;
}

void PacketRecorder::recordOpened(int connection) { appendConnectionEvent(connection, "opened"); }

void PacketRecorder::recordError(int connection, engine::WebSocket::ErrorCode error) {
    appendConnectionEvent(connection, "error", {{"error", Recording::errorName(error)}});
}

void PacketRecorder::recordClosed(int connection) { appendConnectionEvent(connection, "closed"); }

void PacketRecorder::recordSent(int connection, const std::string& url, std::span<const std::uint8_t> packet) {
    tagNetPacketHead head{};
    // Collected even when nothing is being recorded, because takeSent serves the driver without a
    // file. A packet shorter than a header is left out here but still recorded as malformed.
    if (readHeader(packet, head))
        _sent.push_back({head.id1, head.id2, head.code, head.length});
    appendPacket(connection, "sent", url, packet);
}

void PacketRecorder::recordReceived(int connection, const std::string& url, std::span<const std::uint8_t> packet) {
    appendPacket(connection, "received", url, packet);
}

void PacketRecorder::recordCommand(const nlohmann::json& command, bool ok, const SceneHash::Print& scene) {
    appendLine({{"time", now()},
                {"command", command},
                {"ok", ok},
                {"scene", scene.scene},
                {"hash", scene.hash},
                {"nodes", scene.nodes}});
}

void PacketRecorder::recordEnd(const SceneHash::Print& scene) {
    appendLine({{"time", now()}, {"end", true}, {"scene", scene.scene}, {"hash", scene.hash}, {"nodes", scene.nodes}});
}

std::vector<PacketRecorder::Header> PacketRecorder::takeSent() {
    std::vector<Header> taken;
    // The swap empties the member in the same step, so each header is handed out once.
    taken.swap(_sent);
    return taken;
}

std::vector<std::uint8_t> PacketRecorder::withoutSecrets(std::span<const std::uint8_t> packet) {
    tagNetPacketHead head{};
    if (!readHeader(packet, head))
        return {packet.begin(), packet.end()};
    std::string redacted;
    if (blankSecrets(head, packet.subspan(sizeof head), redacted).empty())
        return {packet.begin(), packet.end()};
    // The length must follow the shorter body. If blanking an 8-character password turns 30 bytes
    // into 22, the header says 22, which is also what Recording computes when it rebuilds a
    // redacted packet.
    head.length = static_cast<std::uint16_t>(redacted.size());
    std::vector<std::uint8_t> kept(sizeof head);
    std::memcpy(kept.data(), &head, sizeof head);
    kept.insert(kept.end(), redacted.begin(), redacted.end());
    return kept;
}

void PacketRecorder::appendConnectionEvent(int connection, const char* event, nlohmann::json more) {
    nlohmann::json line = {{"time", now()}, {"connection", connection}};
    // An opening has no "event" key: its line is known by "open", which comes in through the extra
    // fields.
    if (event)
        line["event"] = event;
    line.update(more);
    appendLine(line);
}

void PacketRecorder::appendPacket(int connection, const char* direction, const std::string& url,
                                  std::span<const std::uint8_t> packet) {
    // appendLine would drop the line anyway; leaving here saves the parsing and the hex for each
    // packet.
    if (!_file)
        return;
    nlohmann::json line = {
        {"time", now()},
        {"connection", connection},
        {"direction", direction},
        {"url", url},
    };
    tagNetPacketHead head{};
    if (!readHeader(packet, head)) {
        line["malformed"] = toHex(packet);
    } else {
        const auto body = packet.subspan(sizeof head);
        std::string redacted;
        const std::string blanked = blankSecrets(head, body, redacted);
        const bool isRedacted = !blanked.empty();
        // This is a view into either the redacted string or the caller's packet, so the string has
        // to outlive it.
        const auto kept =
            isRedacted ? std::span(reinterpret_cast<const std::uint8_t*>(redacted.data()), redacted.size()) : body;
        // The length is the header's own, even when the body was blanked; "redacted" tells the
        // reader to use the size of the body instead.
        line.update({{"id1", head.id1},
                     {"id2", head.id2},
                     {"code", head.code},
                     {"length", head.length},
                     {"body", toHex(kept)}});
        if (isRedacted)
            line["redacted"] = blanked;
    }
    appendLine(line);
}

void PacketRecorder::appendLine(const nlohmann::json& line) {
    if (!_file)
        return;
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw. Line
    // breaks inside strings are escaped by the dump, so one record stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), _file);
    // Flushed after each line, so that lines already written are not lost in the stream's buffer
    // if the client crashes.
    std::fflush(_file);
}
