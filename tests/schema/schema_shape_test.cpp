// The names, numbers and encodings the server relies on. Reflection names are the wire
// contract's vocabulary, so the odd spellings are pinned here as they are.

#include "message_filler.h"

#include "PB/message.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>

namespace lumora::schema_test {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

TEST(SchemaFile, IsOneSelfContainedProto2FileWithoutPackage) {
    const FileDescriptor& file = messageFile();
    EXPECT_EQ(file.name(), "message.proto");
    EXPECT_EQ(file.syntax(), FileDescriptor::SYNTAX_PROTO2);
    // A package would prefix every reflection name.
    EXPECT_TRUE(file.package().empty());
    // With no imports, looking up names in this one file is enough to find the message and enum
    // types its fields use.
    EXPECT_EQ(file.dependency_count(), 0);
    EXPECT_EQ(file.service_count(), 0);
    EXPECT_EQ(file.extension_count(), 0);
}

// The counts are exact, so adding or removing a top-level type means changing the number here too.
TEST(SchemaFile, Holds16EnumsAnd102Messages) {
    const FileDescriptor& file = messageFile();
    EXPECT_EQ(file.enum_type_count(), 16);
    EXPECT_EQ(file.message_type_count(), 102);
    for (const Descriptor* type : allMessageTypes()) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(type->name().rfind("msg_", 0), 0u) << type->name();
        // allMessageTypes lists top-level types only; a nested type would not get its own run in
        // the tests driven by that list.
        EXPECT_EQ(type->nested_type_count(), 0) << type->name();
        EXPECT_EQ(type->enum_type_count(), 0) << type->name();
    }
}

// Packed and unpacked repeated scalars are different encodings; the peer expects unpacked.
TEST(SchemaFile, RepeatedScalarsAreNotPacked) {
    int repeatedScalars = 0;
    for (const Descriptor* type : allMessageTypes()) {
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            // Enums, strings and bytes pass this filter along with the numbers; only message
            // fields are left out.
            if (!field->is_repeated() || field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                continue;
            ++repeatedScalars;
            EXPECT_FALSE(field->is_packed()) << field->full_name();
        }
    }
    // Guards against an empty pass: if the filter matched nothing, the loop above would check
    // nothing and still succeed.
    EXPECT_GT(repeatedScalars, 0);
}

// The expected declaration of one field. The first two members are the lookup keys, and the other
// three are compared with what the descriptor reports.
struct FieldCase {
    const char* message;
    const char* field;
    int number;
    FieldDescriptor::Label label;
    const char* type; // scalar type name, or the name of the enum or message type
};

// type_name() says just "message" or "enum" for those kinds, so the name of the referenced type is
// returned instead: giftinfos gives "msg_GiftInfo", while roomid gives "int32". As the file has no
// package, the full name is the bare name.
std::string typeOf(const FieldDescriptor* field) {
    if (field->message_type())
        return field->message_type()->full_name();
    if (field->enum_type())
        return field->enum_type()->full_name();
    return field->type_name();
}

constexpr auto kRequired = FieldDescriptor::LABEL_REQUIRED;
constexpr auto kOptional = FieldDescriptor::LABEL_OPTIONAL;
constexpr auto kRepeated = FieldDescriptor::LABEL_REPEATED;

// A selection, not the whole schema: a field without a row is not checked by name here. The same
// field name can differ between messages, as roomid does: optional number 4 in the request,
// required number 1 in the response.
const FieldCase kFieldCases[] = {
    {"msg_achievement_info", "achievemnttype", 1, kRequired, "uint32"},
    {"msg_achievement_cell_info", "achievemntsubtype", 1, kRequired, "uint32"},
    {"msg_g2c_achievement_info_update", "achievemntsubtype", 2, kRequired, "uint32"},
    {"msg_c2g_videopoker_player_draw_req", "indexs", 1, kRepeated, "uint32"},
    {"msg_g2c_texasholdem_room_info", "currndleavepbets", 9, kRepeated, "uint64"},
    {"msg_g2c_texasholdem_begin", "pupdateinputinfos", 5, kRepeated, "msg_player_updateinputbet"},
    {"msg_g2c_give_gift_res", "frompface", 2, kRequired, "uint32"},
    {"msg_g2c_give_gift_res", "frompnick", 3, kRequired, "bytes"},
    {"msg_c2g_google_iab", "productID", 1, kRequired, "string"},
    {"msg_user_info", "giftinfos", 18, kRepeated, "msg_GiftInfo"},
    {"msg_c2g_monthcard_get_reward", "type", 1, kRequired, "E_MONTHCARD_GET_REWARD_TYPE"},
    {"msg_c2g_enter_room_req", "roomid", 4, kOptional, "int32"},
    {"msg_c2g_enter_room_rsp", "roomid", 1, kRequired, "int32"},
    {"msg_g2c_baccarat_room_info", "historywinpos", 4, kRepeated, "E_BACCARAT_BET_POS"},
    {"msg_g2c_slots_result", "results", 2, kRequired, "bytes"},
    {"msg_c2g_roulette_bet", "comb", 1, kRequired, "int64"},
    // Player names keep the type each message was given.
    {"msg_friend", "nickname", 4, kRequired, "bytes"},
    {"msg_g2c_room_chat", "nickname", 2, kRequired, "bytes"},
    {"msg_w2c_add_friend_notify", "nickname", 2, kRequired, "bytes"},
    {"msg_user_info", "nickname", 3, kRequired, "string"},
    {"msg_g2c_room_player_join", "nickname", 4, kRequired, "string"},
    {"msg_leader_data", "nickname", 4, kRequired, "string"},
};

TEST(SchemaNames, FieldsKeepTheirNamesNumbersAndTypes) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.message) + "." + c.field);
        const Descriptor* type = messageFile().FindMessageTypeByName(c.message);
        // A failed ASSERT leaves the whole test, so the rows after a missing message or field are
        // not checked in that run. The EXPECT lines below let the loop go on.
        ASSERT_NE(type, nullptr);
        const FieldDescriptor* field = type->FindFieldByName(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->number(), c.number);
        EXPECT_EQ(field->label(), c.label);
        EXPECT_EQ(typeOf(field), c.type);
    }
}

struct EnumCase {
    const char* type;
    const char* value;
    int number;
};

// Only the numbers travel in the binary encoding, so a renumbered enumerator would still parse but
// mean something else to the peer. Enumerators without a row are not checked here.
const EnumCase kEnumCases[] = {
    {"E_ACHIEVEMNET_TYPE", "E_ACHIEVEMNET_TYPE_UNKNOW", 0},
    {"E_ACHIEVEMNET_TYPE", "E_ACHIEVEMNET_TYPE_OTHER", 5},
    // One enum mixes both spellings of "achievement".
    {"E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE", "E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE_WIN", 2},
    {"E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE", "E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_ROYALFLUSH", 3},
    {"E_ACHIEVEMNET_VIDEOPOKER_SUBTYPE", "E_ACHIEVEMENT_VIDEOPOKER_SUBTYPE_TWOPAIR", 10},
    {"E_ACHIEVEMNET_ROULETTE_SUBTYPE", "E_ACHIEVEMENT_ROULETTE_SUBTYPE_ONENUMBER", 3},
    {"E_MONTHCARD_GET_REWARD_TYPE", "E_MONTHCARD_GET_REWARD_TYPE_TODYA", 0},
    {"E_MONTHCARD_GET_REWARD_TYPE", "E_MONTHCARD_GET_REWARD_TYPE_YESTERDYA", 1},
    {"E_TEXASHOLDEM_PLAYER_STATE", "E_TEXASHOLDEM_PLAYER_STATE_UNKNOW", 0},
    {"E_TEXASHOLDEM_PLAYER_STATE", "E_TEXASHOLDEM_PLAYER_STATE_SHOW_RESULT", 6},
    {"E_BACCARAT_BET_POS", "E_BACCARAT_BET_POS_MAXPOS", 4},
    {"e_attr", "vipexps", 6},
    {"e_leaderboard_board_type", "hands_played", 6},
    {"e_friend_state", "offline", 1},
};

TEST(SchemaNames, EnumeratorsKeepTheirNamesAndNumbers) {
    for (const EnumCase& c : kEnumCases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.value);
        const auto* type = messageFile().FindEnumTypeByName(c.type);
        ASSERT_NE(type, nullptr);
        // The lookup stays within the enum just found, so a value that moved to another enum
        // counts as missing.
        const auto* value = type->FindValueByName(c.value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->number(), c.number);
    }
}

// Exact bytes for the encodings other peers depend on: unset optionals absent, enums as
// their numbers, repeated scalars one tag per element.
struct WireCase {
    const char* name;
    // Returns a new message on every call. The base class pointer lets rows with different message
    // types share one table.
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    // Lowercase digits without separators, to match what toHex returns.
    const char* hex;
};

// T has to be named by the caller, because it cannot be deduced from a generic lambda; turning the
// lambda into std::function<void(T&)> then fixes its auto& parameter to T.
template <typename T>
std::unique_ptr<google::protobuf::Message> make(std::function<void(T&)> fill) {
    auto msg = std::make_unique<T>();
    fill(*msg);
    return msg;
}

// Each field starts with a tag byte, its number times 8 plus the wire type. Face 3 is field 1 as a
// varint, so 08 03. City "A" is field 6 with a length, so 32, then 01, then 41. A message with
// nothing set encodes to no bytes at all.
const WireCase kWireCases[] = {
    {"profile edit with nothing changed", [] { return make<msg_c2g_set_user_info>([](auto&) {}); }, ""},
    {"profile edit with only the face", [] { return make<msg_c2g_set_user_info>([](auto& m) { m.set_face(3); }); },
     "0803"},
    {"profile update with only the city", [] { return make<msg_g2c_set_user_info>([](auto& m) { m.set_city("A"); }); },
     "320141"},
    {"room button without room id",
     [] {
         return make<msg_c2g_enter_room_req>([](auto& m) {
             m.set_game(1);
             // An explicit zero still counts as set in proto2 and is sent as 10 00. The room id
             // was never set, so no tag 20 follows.
             m.set_roomsubtype(0);
             m.set_roomlv(2);
         });
     },
     "080110001802"},
    {"invitation with room id",
     [] {
         return make<msg_c2g_enter_room_req>([](auto& m) {
             m.set_game(1);
             m.set_roomsubtype(0);
             m.set_roomlv(2);
             // 300 is 2 * 128 + 44. The low seven bits go first with the continuation bit added,
             // so 44 becomes ac, followed by 02.
             m.set_roomid(300);
         });
     },
     "08011000180220ac02"},
    {"baccarat bet on the banker",
     [] {
         return make<msg_betinfo>([](auto& m) {
             m.set_betpos(E_BACCARAT_BET_POS_BANKER);
             // 1000 is 7 * 128 + 104, and 104 with the continuation bit is e8, hence e8 07.
             m.set_bets(1000);
         });
     },
     "080210e807"},
    {"negative 64-bit attribute",
     [] {
         return make<msg_g2c_attr_update>([](auto& m) {
             m.set_playerid(7);
             m.set_attr(e_attr::chip);
             // A negative int64 is sent as its 64-bit two's complement: nine ff bytes carry 63
             // bits and the final 01 carries the last one. A zigzag type would send a single byte
             // instead.
             m.set_value(-1);
         });
     },
     "0807100218ffffffffffffffffff01"},
    {"held cards, unpacked",
     [] {
         return make<msg_c2g_videopoker_player_draw_req>([](auto& m) {
             // Each element repeats tag 08, even for the value 0. Packed encoding would give 0a 02
             // 00 04.
             m.add_indexs(0);
             m.add_indexs(4);
         });
     },
     "08000804"},
};

// The comparison with fixed bytes is what pins the format. A round trip alone would still pass
// after a field was renumbered, since both directions use the same schema.
TEST(SchemaWire, EncodesToTheExpectedBytesAndBack) {
    for (const WireCase& c : kWireCases) {
        SCOPED_TRACE(c.name);
        auto msg = c.build();
        const std::string bytes = msg->SerializeAsString();
        EXPECT_EQ(toHex(bytes), c.hex);

        // New() on the built message gives an empty object of the same concrete type, so the loop
        // needs no knowledge of which type a row uses.
        auto parsed = std::unique_ptr<google::protobuf::Message>(msg->New());
        ASSERT_TRUE(parsed->ParseFromString(bytes));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*msg, *parsed));
    }
}

} // namespace
} // namespace lumora::schema_test
