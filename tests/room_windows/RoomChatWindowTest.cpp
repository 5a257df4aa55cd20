/*
 * Checks the room chat from both ends: lines typed and sent by the player, and lines that arrive
 * from the server. An arriving line goes into the history of the chat window; if the window is
 * closed, a banner shows it for two seconds as well. The fixture preloads the window into the
 * scene before each test, because lines must be received even when the window was never opened.
 * The timing checks advance the host's clock in steps that fall between the banner's stages.
 */
#include "RoomWindowsTestSupport.h"
#include "TextInput.h"

#include "room/ChatBannerWindow.h"
#include "room/RoomChatWindow.h"

#include "engine/ui/TextField.h"

namespace room_windows_test {
namespace {

class RoomChatWindowTest : public RoomWindowsTest {
protected:
    RoomChatWindowTest() {
        // As the room does when it is entered.
        RoomChatWindow::preload(scene);
    }

    RoomChatWindow* window() const { return RoomChatWindow::instance(); }
    // Gives the text as displayed, so an empty field reads as its hint. The tests compare with the
    // hint to see that the input was cleared.
    std::string input() const {
        const auto* field = dynamic_cast<engine::ui::TextField*>(host.find("RoomChat/ChatInput"));
        return field ? field->getDisplayedText() : "<no field>";
    }

    void open() {
        RoomChatWindow::show();
        host.advance(0.3);
    }
    void type(const std::string& typed) { test_support::typeInto(host, "RoomChat/ChatInput", typed); }
    // The history and the banner show the result as nickname, colon and line: "ann" and "one"
    // become "ann:one".
    void chatFrom(const std::string& nickname, const std::string& line) {
        msg_g2c_room_chat chat;
        chat.set_uid(5);
        chat.set_nickname(nickname);
        chat.set_msg(line);
        fromServer(ID1_CG_ROOM, ID2_G2C_ROOM_CHAT, 0, &chat);
    }
    // Unused rows are hidden, so the result has as many lines as the window shows, from top to
    // bottom. All nine rows must exist in the layout, as each is used without a null check.
    std::vector<std::string> history() const {
        std::vector<std::string> lines;
        for (int i = 1; i <= 9; ++i) {
            const std::string path = "RoomChat/Message" + std::to_string(i);
            if (host.find(path)->isVisible())
                lines.push_back(textOf(path));
        }
        return lines;
    }
    // Looked up by its tag in the scene; null as long as no line has called for a banner.
    const ChatBannerWindow* banner() const { return dynamic_cast<ChatBannerWindow*>(scene->getChildByTag(10009)); }
    bool bannerShown() const { return banner() && banner()->isVisible(); }
};

TEST(RoomChatCut, KeepsAtMostFiftyBytesAndNeverHalfACharacter) {
    const std::string threeBytes = "\xE4\xBD\xA0";    // one Chinese character
    const std::string fourBytes = "\xF0\x9F\x98\x80"; // one emoji
    const std::string twoBytes = "\xC3\xA9";          // e with an acute accent
    auto times = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"short", "hello", "hello"},
        {"exactly fifty", std::string(50, 'a'), std::string(50, 'a')},
        {"sixty single bytes", std::string(60, 'a'), std::string(50, 'a')},
        {"twenty three-byte characters", times(threeBytes, 20), times(threeBytes, 16)},
        {"a character across the limit", std::string(49, 'a') + twoBytes, std::string(49, 'a')},
        {"four-byte characters", times(fourBytes, 13), times(fourBytes, 12)},
        {"mixed", std::string(47, 'a') + threeBytes + "b", std::string(47, 'a') + threeBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomChatWindow::cutToBytes(c.text, RoomChatWindow::kMaxLineBytes), c.kept);
    }
}

TEST_F(RoomChatWindowTest, OpensNearTheTopWithoutASoundAndShowsTheHint) {
    open();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->getOpacity(), 255);
    // Unlike the banner, the chat window opens silently.
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(input(), Strings::instance().val("room_hint_chat"));

    const engine::Node* layout = host.find("RoomChat");
    // The layout of 600 × 580 is fitted to the screen of 640 × 960 by the smaller ratio, 640 /
    // 600, and then reduced: 0.9 × 1.0667 = 0.96.
    const float scale = 0.9f * std::min(640.0f / 600, 960.0f / 580);
    EXPECT_FLOAT_EQ(layout->getScale(), scale);
    EXPECT_FLOAT_EQ(layout->getPositionX(), 320);
    // The vertical place uses a factor of 0.95 and not the 0.9 of the scale: half the height is
    // 0.95 × 1.0667 × 290 ≈ 293.9, so the centre lies at about 646.1.
    EXPECT_FLOAT_EQ(layout->getPositionY(), 960 - 0.95f * 640 / 600 * 580 / 2 - 20);
    EXPECT_TRUE(history().empty());
}

TEST_F(RoomChatWindowTest, SendSendsTheCutLineAndClearsTheInput) {
    open();
    // Discards what has been sent so far, so that the count below covers the chat line alone.
    sent();
    type(std::string(60, 'x'));
    tap("RoomChat/Send");
    auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].head.id1, ID1_CG_ROOM);
    EXPECT_EQ(packets[0].head.id2, ID2_C2G_ROOM_CHAT);
    EXPECT_EQ(packets[0].head.code, 0);
    // The field takes all sixty letters; the cut to fifty is made when the line is sent.
    EXPECT_EQ(packets[0].as<msg_c2g_room_chat>().msg(), std::string(50, 'x'));
    EXPECT_EQ(input(), Strings::instance().val("room_hint_chat"));
    EXPECT_TRUE(history().empty()) << "the line comes back from the server";

    // The first press cleared the input, so this one finds it empty although the hint is
    // displayed: the hint must not be sent as a line.
    tap("RoomChat/Send");
    EXPECT_TRUE(sent().empty()) << "an empty input sends nothing";
}

TEST_F(RoomChatWindowTest, TheHistoryKeepsTheLastNineLinesNewestAtTheBottom) {
    open();
    chatFrom("ann", "one");
    chatFrom("bob", "two");
    // Lines fill the rows from the top while there is room; the rows below stay hidden.
    EXPECT_EQ(history(), (std::vector<std::string>{"ann:one", "bob:two"}));
    EXPECT_FALSE(host.find("RoomChat/Message3")->isVisible());

    // Eight more lines make ten. With nine rows the oldest, "ann:one", falls out and the others
    // move up by one.
    for (int i = 3; i <= 10; ++i)
        chatFrom("p", std::to_string(i));
    EXPECT_EQ(history(),
              (std::vector<std::string>{"bob:two", "p:3", "p:4", "p:5", "p:6", "p:7", "p:8", "p:9", "p:10"}));
    EXPECT_EQ(window()->lineCount(), 9u);
    EXPECT_EQ(textOf("RoomChat/Message9"), "p:10");
    EXPECT_FALSE(bannerShown()) << "the window is open";
}

TEST_F(RoomChatWindowTest, ALineWhileClosedGoesIntoTheHistoryAndTheBannerForTwoSeconds) {
    // The window was only preloaded and never opened, and still has to receive the line.
    chatFrom("ann", "hello");
    host.frame();
    ASSERT_TRUE(bannerShown());
    EXPECT_EQ(banner()->getLabel()->getString(), "ann:hello");
    EXPECT_EQ(effects(), std::vector<std::string>{"Sound/sfx_ui_popup.mp3"});

    // The stages are 0.5 s fading in, 1 s held and 0.5 s fading out. The checks fall at about
    // 0.55, 1.45, 1.75 and 2.05 s, each a little past or before a change of stage.
    host.advance(0.55);
    EXPECT_EQ(banner()->getOpacity(), 255) << "faded in after 0.5 s";
    host.advance(0.9);
    EXPECT_EQ(banner()->getOpacity(), 255) << "held for 1 s";
    host.advance(0.3);
    EXPECT_TRUE(bannerShown());
    EXPECT_LT(banner()->getOpacity(), 255) << "fading out";
    host.advance(0.3);
    EXPECT_FALSE(bannerShown());

    // The banner is only an extra: the same line also waits in the history.
    open();
    EXPECT_EQ(history(), std::vector<std::string>{"ann:hello"});
}

TEST_F(RoomChatWindowTest, ANewLineTakesTheBannerOverAndStartsItsTimeAgain) {
    chatFrom("ann", "first");
    // The first line's hold ends at about this moment, so the second arrives when the banner is
    // about to fade.
    host.advance(1.5);
    chatFrom("bob", "second");
    EXPECT_EQ(banner()->getLabel()->getString(), "bob:second");
    // 2.9 s after the first line but only 1.4 s after the second: still fully shown only if the
    // time was started again. Another 0.7 s makes 2.1 s and ends it.
    host.advance(1.4);
    EXPECT_TRUE(bannerShown()) << "the first line would have gone by now";
    EXPECT_EQ(banner()->getOpacity(), 255);
    host.advance(0.7);
    EXPECT_FALSE(bannerShown());
    // Each line plays the sound, also when it takes over a banner that is already up.
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_EQ(scene->getChildrenCount(), 2u) << "one chat window and one banner";
}

TEST_F(RoomChatWindowTest, TheBannerIsAStripAcrossTheTop) {
    chatFrom("ann", "hello");
    const ChatBannerWindow* strip = banner();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getLocalZOrder(), 10009);
    const engine::Label* label = strip->getLabel();
    EXPECT_EQ(label->getSystemFontName(), "Arail");
    EXPECT_EQ(label->getSystemFontSize(), 24);
    // As wide as the screen, so that centring the text within the label centres it on the screen.
    EXPECT_EQ(label->getDimensions(), engine::Size(640, 24));
    EXPECT_EQ(label->getPosition(), engine::Vec2(0, 960 - 32));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
}

TEST_F(RoomChatWindowTest, ClosingClearsTheInputAndKeepsTheHistory) {
    open();
    chatFrom("ann", "hello");
    // Text that was typed but not sent must not be there at the next opening, whereas received
    // lines must.
    type("unsent");
    tap("RoomChat/Close");
    host.advance(0.3);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(input(), Strings::instance().val("room_hint_chat"));

    open();
    EXPECT_EQ(history(), std::vector<std::string>{"ann:hello"});
    host.tap({320, 40});
    host.advance(0.3);
    EXPECT_FALSE(window()->isVisible()) << "the dimmed backdrop closes it too";
}

TEST_F(RoomChatWindowTest, ABrokenChatPacketIsIgnored) {
    open();
    // A packet with no body at all comes first, then one whose body cannot be parsed; neither may
    // add a line.
    fromServerBytes(test_support::packetBytes(ID1_CG_ROOM, ID2_G2C_ROOM_CHAT, 0));
    auto bytes = test_support::packetBytes(ID1_CG_ROOM, ID2_G2C_ROOM_CHAT, 0);
    const std::uint8_t junk[] = {0x0A, 0x7F, 0x01};
    bytes.insert(bytes.end(), std::begin(junk), std::end(junk));
    // Keeps the packet's byte 6 in step with the three bytes appended, so that the packet arrives
    // as a whole.
    bytes[6] = sizeof junk;
    fromServerBytes(bytes);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(window()->lineCount(), 0u);
}

TEST_F(RoomChatWindowTest, TheHandlerLeavesWithTheScene) {
    // The handler is there without any opening, because preloading the window registers it.
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROOM, ID2_G2C_ROOM_CHAT), 1u);
    host.director().replaceScene(engine::Scene::create());
    // Drops the fixture's own reference; otherwise the old scene, its window and the handler would
    // live on past the replacement.
    scene.reset();
    host.frame();
    EXPECT_EQ(Net::instance().handlerCount(ID1_CG_ROOM, ID2_G2C_ROOM_CHAT), 0u);
    // Nothing has been shown in the new scene, yet instance() must give a window, and one that
    // holds no lines of the old scene.
    EXPECT_EQ(RoomChatWindow::instance()->lineCount(), 0u) << "a new scene, a new history";
}

} // namespace
} // namespace room_windows_test
