#include "PacketRecorder.h"

#include "net/MessageIds.h"
#include "net/NetPacketHead.h"

#include "engine/base/Director.h"

#include "PB/message.pb.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

bool readHeader(std::span<const std::uint8_t> packet, tagNetPacketHead& head) {
    if (packet.size() < sizeof head)
        return false;
    std::memcpy(&head, packet.data(), sizeof head);
    return true;
}

// A recording is a file people keep and pass around: the account password of a login
// request stays out of it. The body is re-encoded without it, so its length changes.
bool withoutPassword(const tagNetPacketHead& head, std::span<const std::uint8_t> body, std::string& redacted) {
    if (head.id1 != ID1_CL || head.id2 != ID2_C2L_LOGIN)
        return false;
    msg_c2l_login login;
    if (!login.ParsePartialFromArray(body.data(), static_cast<int>(body.size())) || !login.has_password())
        return false;
    login.clear_password();
    return login.SerializePartialToString(&redacted);
}

} // namespace

PacketRecorder::~PacketRecorder() {
    if (_file)
        std::fclose(_file);
}

bool PacketRecorder::openFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    _file = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!_file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

void PacketRecorder::recordSent(const std::string& url, std::span<const std::uint8_t> packet) {
    tagNetPacketHead head{};
    if (readHeader(packet, head))
        _sent.push_back({head.id1, head.id2, head.code, head.length});
    appendLine("sent", url, packet);
}

void PacketRecorder::recordReceived(const std::string& url, std::span<const std::uint8_t> packet) {
    appendLine("received", url, packet);
}

std::vector<PacketRecorder::Header> PacketRecorder::takeSent() {
    std::vector<Header> taken;
    taken.swap(_sent);
    return taken;
}

void PacketRecorder::appendLine(const char* direction, const std::string& url, std::span<const std::uint8_t> packet) {
    if (!_file)
        return;
    nlohmann::json line = {
        {"time", engine::Director::getInstance().getClock().now()},
        {"direction", direction},
        {"url", url},
    };
    tagNetPacketHead head{};
    if (!readHeader(packet, head)) {
        line["malformed"] = toHex(packet);
    } else {
        const auto body = packet.subspan(sizeof head);
        std::string redacted;
        const bool isRedacted = withoutPassword(head, body, redacted);
        const auto kept =
            isRedacted ? std::span(reinterpret_cast<const std::uint8_t*>(redacted.data()), redacted.size()) : body;
        line.update({{"id1", head.id1},
                     {"id2", head.id2},
                     {"code", head.code},
                     {"length", head.length},
                     {"body", toHex(kept)}});
        if (isRedacted)
            line["redacted"] = "password";
    }
    const std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), _file);
    std::fflush(_file);
}
