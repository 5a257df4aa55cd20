/*
 * Checks that recorded traffic can be kept without giving away passwords or session keys. The
 * first test records packets built by hand, sent and received, then reads the file back as one
 * JSON object per line and searches it for the secrets in hex. The second walks the message
 * schema, so that a new message with a secret field cannot be forgotten.
 */
#include "PacketRecorder.h"
#include "TemporaryFolder.h"
#include "engine/testing/HeadlessHost.h"
#include "net/MessageIds.h"

#include "PB/message.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The file holds packet bytes as lower-case hex, so a text has to be searched for in that form.
std::string hexOf(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // With a signed char, a byte from 0x80 up would be negative and index outside the digits.
    for (const unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0f];
    }
    return hex;
}

// Lays a packet out as four 16-bit words in the machine's own byte order, id1, id2, code and body
// length, followed by the body. The length is cut to 16 bits, so a body has to stay below 65,536
// bytes.
std::vector<std::uint8_t> packet(std::uint16_t id1, std::uint16_t id2, std::uint16_t code,
                                 const google::protobuf::Message& body) {
    // The partial form does not insist on required fields, so a test may fill in only those it
    // cares about.
    const std::string bytes = body.SerializePartialAsString();
    const std::uint16_t head[4] = {id1, id2, code, static_cast<std::uint16_t>(bytes.size())};
    std::vector<std::uint8_t> out(reinterpret_cast<const std::uint8_t*>(head),
                                  reinterpret_cast<const std::uint8_t*>(head) + sizeof head);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

class PacketRecorderTest : public ::testing::Test {
protected:
    std::string recordedText() {
        // Reads while the recorder still has the file open, so each record must have been written
        // out by the time its call returns.
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::HeadlessHost host;
    test_support::TemporaryFolder folder{"lumora-recorder"};
    // Built from folder, so it has to be declared after it: members are initialised in order of
    // declaration.
    const std::string path = folder / "packets.jsonl";
    PacketRecorder recorder;
};

// A login with a password, its reply's session key, the gate login that hands the key back, a
// binding with a new password and a profile edit: only the secrets go, everything else stays.
TEST_F(PacketRecorderTest, NoPasswordOrSessionKeyReachesTheFile) {
    std::string error;
    ASSERT_TRUE(recorder.openFile(path, error)) << error;
    const std::string url = "ws://127.0.0.1:1";

    msg_c2l_login login;
    login.set_account("player@example.org");
    login.set_password("hunter22-login");
    login.set_version(3);
    msg_l2c_login admitted;
    admitted.set_uid(100001);
    admitted.set_sessionkey("key-0123456789abcdef");
    admitted.set_serverip("ws://127.0.0.1");
    admitted.set_serverport(2);
    msg_c2ga_login gate;
    gate.set_uid(100001);
    gate.set_sessionkey("key-0123456789abcdef");
    msg_c2g_bind_account bind;
    bind.set_account("player@example.org");
    bind.set_password("hunter22-bind");
    msg_c2g_set_user_info profile;
    profile.set_nickname("Lucky Lou");
    recorder.recordSent(1, url, packet(ID1_CL, ID2_C2L_LOGIN, 1, login));
    recorder.recordReceived(1, url, packet(ID1_CL, ID2_L2C_LOGIN, 1, admitted));
    recorder.recordSent(1, url, packet(ID1_CGA, ID2_C2GA_LOGIN, 0, gate));
    recorder.recordSent(1, url, packet(ID1_CG_ACCOUNT, ID2_C2G_BIND_ACCOUNT, 0, bind));
    recorder.recordSent(1, url, packet(ID1_CG_ACCOUNT, ID2_C2G_SET_USER_INFO, 0, profile));

    const std::string text = recordedText();
    for (const char* secret : {"hunter22-login", "hunter22-bind", "key-0123456789abcdef"})
        EXPECT_THAT(text, Not(HasSubstr(hexOf(secret)))) << secret;
    // These finds also give the checks above their meaning: if the file used another encoding, the
    // secrets would seem absent although they were there.
    EXPECT_THAT(text, HasSubstr(hexOf("player@example.org")));
    EXPECT_THAT(text, HasSubstr(hexOf("Lucky Lou")));

    std::istringstream lines(text);
    std::vector<std::string> redacted;
    // A record without the key reads as an empty string, which is what the profile edit must give.
    for (std::string line; std::getline(lines, line);)
        redacted.push_back(nlohmann::json::parse(line).value("redacted", ""));
    EXPECT_EQ(redacted, (std::vector<std::string>{"password", "sessionkey", "sessionkey", "password", ""}));
}

// A message added to the schema with a password or a session key is redacted only once the
// recorder knows the id pair it travels under.
TEST(PacketRecorderSecrets, EveryMessageWithASecretFieldIsSearched) {
    // Any message of the schema leads to its file descriptor, which lists the top-level messages
    // declared there.
    const google::protobuf::FileDescriptor* schema = msg_c2l_login::descriptor()->file();
    for (int i = 0; i < schema->message_type_count(); ++i) {
        const google::protobuf::Descriptor* type = schema->message_type(i);
        for (int f = 0; f < type->field_count(); ++f) {
            if (PacketRecorder::isSecretField(type->field(f)->name())) {
                EXPECT_TRUE(PacketRecorder::searchesForSecrets(type->full_name())) << type->full_name();
            }
        }
    }
}

} // namespace
