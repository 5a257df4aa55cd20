/*
 * Checks reading and editing profiles, and the waiting time between likes. The server runs at a
 * time scale of 3600, so one real second is one game hour and the hourly limit can be tested with
 * a short sleep. Edits are sent by one player and read back through another, which shows what was
 * really saved and not just what the reply echoed.
 */
#include "ServerTest.h"

#include <thread>

namespace {

class ProfileTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        startServer({"--time-scale", "3600"});
    }

    ServerPacket likePlayer(Player& from, std::int32_t uid) {
        msg_c2g_like request;
        request.set_uid(uid);
        return ask(from, 4, 7, 0, &request, 8);
    }
};

TEST_F(ProfileTest, AnyProfileCanBeReadAndOnlyValidEditsAreSaved) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");

    msg_c2g_set_user_info edit;
    edit.set_face(3);
    // The three escaped bytes are one character in UTF-8. The blank inside the name is allowed;
    // blanks at its ends are refused below.
    edit.set_nickname("Ann \xE5\xBC\xA0");
    edit.set_sex(2);
    edit.set_city("Paris");
    edit.set_signature("hello");
    edit.set_birthday("1990-01-02");
    const ServerPacket saved = ask(ann, 4, 5, 0, &edit, 6);
    ASSERT_EQ(saved.code, 31);
    const auto echo = saved.as<msg_g2c_set_user_info>();
    EXPECT_EQ(echo.nickname(), "Ann \xE5\xBC\xA0");
    EXPECT_FALSE(echo.has_title()) << "only the fields sent come back";

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one spoils
        // a fresh message.
        void (*set)(msg_c2g_set_user_info&);
    };
    // 1900 is an accepted year but not a leap year, being divisible by 100 and not by 400, so
    // 1900-02-29 fails on its day. Only 1899 fails on the year.
    const Case refused[] = {
        {"face 0", [](msg_c2g_set_user_info& m) { m.set_face(0); }},
        {"face 11", [](msg_c2g_set_user_info& m) { m.set_face(11); }},
        {"sex 3", [](msg_c2g_set_user_info& m) { m.set_sex(3); }},
        {"empty nickname", [](msg_c2g_set_user_info& m) { m.set_nickname(""); }},
        {"blank nickname", [](msg_c2g_set_user_info& m) { m.set_nickname("   "); }},
        {"17-character nickname", [](msg_c2g_set_user_info& m) { m.set_nickname(std::string(17, 'n')); }},
        {"nickname with a leading blank", [](msg_c2g_set_user_info& m) { m.set_nickname(" Ann"); }},
        {"nickname with a trailing blank", [](msg_c2g_set_user_info& m) { m.set_nickname("Ann "); }},
        {"nickname with a tab", [](msg_c2g_set_user_info& m) { m.set_nickname("A\tnn"); }},
        {"birthday in another form", [](msg_c2g_set_user_info& m) { m.set_birthday("02/01/1990"); }},
        {"birthday on 30 February", [](msg_c2g_set_user_info& m) { m.set_birthday("1990-02-30"); }},
        {"birthday on 29 February of a common year", [](msg_c2g_set_user_info& m) { m.set_birthday("1900-02-29"); }},
        {"birthday in month 13", [](msg_c2g_set_user_info& m) { m.set_birthday("1990-13-01"); }},
        {"birthday before 1900", [](msg_c2g_set_user_info& m) { m.set_birthday("1899-12-31"); }},
        {"broken UTF-8", [](msg_c2g_set_user_info& m) { m.set_nickname("Bad\xC3"); }},
        {"control character", [](msg_c2g_set_user_info& m) { m.set_signature("two\nlines"); }},
        {"33-byte city", [](msg_c2g_set_user_info& m) { m.set_city(std::string(33, 'c')); }},
        {"title", [](msg_c2g_set_user_info& m) { m.set_title(5); }},
        {"good face with a bad sex",
         [](msg_c2g_set_user_info& m) {
             // Face 5 is valid by itself. The profile must still show face 3 at the end, so one
             // bad field has to reject the whole edit.
             m.set_face(5);
             m.set_sex(0);
         }},
    };
    for (const Case& c : refused) {
        msg_c2g_set_user_info bad;
        c.set(bad);
        const ServerPacket reply = ask(ann, 4, 5, 0, &bad, 6);
        EXPECT_EQ(reply.code, 32) << c.what;
        EXPECT_TRUE(reply.body.empty()) << c.what;
    }

    // Sixteen characters in any script, and a leap day.
    msg_c2g_set_user_info wide;
    // Sixteen characters of three bytes make 48 bytes and are accepted, while 17 one-byte letters
    // are refused: the nickname limit counts characters, not bytes.
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "\xE5\xBC\xA0";
    wide.set_nickname(sixteen);
    wide.set_birthday("2000-02-29");
    ASSERT_EQ(ask(ann, 4, 5, 0, &wide, 6).code, 31);
    // With these fields cleared, the edit puts back only the nickname and birthday that the wide
    // edit replaced. Face, sex, city and signature must still hold their values from the first
    // edit, which also shows that unsent fields are left alone.
    edit.clear_face();
    edit.clear_sex();
    edit.clear_city();
    edit.clear_signature();
    ASSERT_EQ(ask(ann, 4, 5, 0, &edit, 6).code, 31);

    const msg_user_info seen = userInfo(bob, ann.uid);
    EXPECT_EQ(seen.face(), 3);
    EXPECT_EQ(seen.nickname(), "Ann \xE5\xBC\xA0");
    EXPECT_EQ(seen.sex(), 2);
    // What was sent as the city is read back as the address.
    EXPECT_EQ(seen.address(), "Paris");
    EXPECT_EQ(seen.signature(), "hello");
    EXPECT_EQ(seen.birthday(), "1990-01-02");
    EXPECT_FALSE(seen.has_roominfo());

    msg_c2g_get_user_info unknown;
    unknown.set_uid(424242);
    const ServerPacket missing = ask(bob, 4, 3, 0, &unknown, 4);
    EXPECT_EQ(missing.code, 4);
    EXPECT_TRUE(missing.body.empty());
}

TEST_F(ProfileTest, APlayerMayLikeAnotherOncePerHour) {
    Player ann = join("device-ann");
    Player bob = join("device-bob");
    Player cid = join("device-cid");

    const ServerPacket liked = likePlayer(ann, bob.uid);
    ASSERT_EQ(liked.code, 33);
    EXPECT_EQ(liked.as<msg_g2c_like_res>().topid(), static_cast<std::uint32_t>(bob.uid));
    // Bob is told of his new count on his own connection, without having asked.
    const auto update = bob.gate->waitFor(4, 9);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->as<msg_g2c_attr_update>().attr(), like);
    EXPECT_EQ(update->as<msg_g2c_attr_update>().value(), 1);

    const ServerPacket again = likePlayer(ann, bob.uid);
    EXPECT_EQ(again.code, 34);
    EXPECT_TRUE(again.body.empty()) << "a refused like must not animate in a room";
    EXPECT_EQ(likePlayer(ann, ann.uid).code, 34) << "nobody likes themselves";
    EXPECT_EQ(likePlayer(ann, 424242).code, 34);
    EXPECT_EQ(likePlayer(cid, bob.uid).code, 33) << "the cool-down is per pair";

    // The remaining wait is in game seconds. The lower bound of 2400 leaves 1200 game seconds, a
    // third of a real second, between the like and this request.
    const std::int32_t wait = userInfo(ann, bob.uid).like_time();
    EXPECT_GT(wait, 2400);
    EXPECT_LE(wait, 3600);
    // Ann has not liked Cid, so no wait is running for that pair.
    EXPECT_EQ(userInfo(ann, cid.uid).like_time(), 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // 66 game minutes
    EXPECT_EQ(likePlayer(ann, bob.uid).code, 33);
    // Ann's two likes and Cid's one make three; the refused ones are not counted.
    EXPECT_EQ(userInfo(ann, bob.uid).like(), 3);
}

} // namespace
