/*
 * Walks through the profile window's achievement and fortune tabs, the window for adding a friend
 * and the profile editor, against a local player model and hand-made server messages. The usual
 * path is to set the model, open a window, tap through it and compare labels, requests and message
 * boxes. Reading the sent requests also uses them up, so each check counts what was sent since the
 * one before. Answers are fed in by hand, which lets a test leave one out and step past the
 * timeout instead.
 */
#include "SocialTestSupport.h"

#include "common/ResultCodes.h"
#include "core/Config.h"
#include "windows/AchievementItemView.h"
#include "windows/AddFriendWindow.h"
#include "windows/ShareFortuneWindow.h"
#include "windows/UserInfoEditWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextField.h"

namespace social_test {
namespace {

using engine::ui::Helper;

// Goes through the same steps as a user: focus, insert, leave the field. The text is added to what
// the field already holds and does not replace it. A missing field ends this helper, but not the
// test that called it.
void type(engine::HeadlessHost& host, const std::string& field, const std::string& text) {
    auto* input = dynamic_cast<engine::ui::TextField*>(host.find(field));
    ASSERT_TRUE(input) << field;
    input->attachWithIME();
    input->insertText(text);
    input->detachWithIME();
}

// ---- achievements ----

class AchievementTabTest : public SocialTest {
protected:
    // The window reads the model when it opens, so a test sets the achievements before calling
    // this.
    void openOwnCategory(const char* category) {
        UserInfoWindow::show(me);
        host.advance(0.3);
        tap("TitleBtn_Ach");
        tap(category);
    }
    // Gives null when the list is missing or empty, so tests assert on it before they read labels
    // from the item.
    AchievementItemView* firstItem() const {
        auto* list = Helper::seekWidgetByName<engine::ui::ListView>(host.find("UserInfoViewAchievement"), "ListView");
        return list && !list->getItems().empty() ? dynamic_cast<AchievementItemView*>(list->getItem(0)) : nullptr;
    }
    std::string itemText(const char* name) const {
        auto* label = Helper::seekWidgetByName<engine::ui::Text>(firstItem(), name);
        // A missing label yields a text that matches no expected value, so the comparison fails
        // with a readable message.
        return label ? label->getString() : "<missing>";
    }
    bool itemShows(const char* name) const {
        engine::Node* node = Helper::seekWidgetByName(firstItem(), name);
        return node && node->isVisibleInTree();
    }
    // Video poker's first achievement: 10, 100 and 1000 rounds; 1,000 and 10,000 chips, then 10 gold.
    static UserAchievement videoPoker(std::int32_t collected, std::uint64_t value) {
        return UserAchievement{1, 1, collected, value};
    }
};

TEST_F(AchievementTabTest, AnItemShowsTheNextLevelItsRewardAndItsProgress) {
    // Each row names the level after the collected one. The keys fit type * 65536 + subtype * 256
    // + level: 65536 + 256 + 2 = 65794 for level 2. With all three levels collected there is no
    // next one, so the last row stays on level 3 and counts as accomplished.
    const struct {
        std::int32_t collected;
        std::uint64_t value;
        std::int32_t key;
        const char* progress;
        bool collect;
        bool accomplished;
        const char* reward;
    } cases[] = {
        {1, 50, 65794, "50/100", false, false, "10000"},
        {2, 500, 65795, "500/1000", false, false, "10"},
        {2, 1000, 65795, nullptr, true, false, "10"},
        {3, 1000, 65795, nullptr, false, true, "10"},
    };
    for (const auto& c : cases) {
        me->achievements = {videoPoker(c.collected, c.value)};
        openOwnCategory("BtnVideoPoker");
        ASSERT_TRUE(firstItem());
        const std::string key = std::to_string(c.key);
        EXPECT_EQ(itemText("Name"), Strings::instance().val("achi_name_" + key)) << c.collected;
        EXPECT_EQ(itemText("Condition"), Strings::instance().val("achi_cond_" + key));
        // Only the third level pays gold, and its reward of 10 differs from the chip amounts, so
        // the reward text alone tells which of the two icons must show.
        const bool gold = std::string(c.reward) == "10";
        EXPECT_EQ(itemShows("Gold"), gold) << c.collected;
        EXPECT_EQ(itemShows("Chips"), !gold) << c.collected;
        auto* reward = Helper::seekWidgetByName(firstItem(), gold ? "Gold" : "Chips");
        EXPECT_EQ(Helper::seekWidgetByName<engine::ui::Text>(reward, "Label")->getString(), c.reward);
        EXPECT_EQ(itemShows("Accomplished"), c.accomplished) << c.collected;
        EXPECT_EQ(itemShows("BtnGet"), c.collect) << c.collected;
        // Both rows with a progress text stand at half of their goal, 50 of 100 and 500 of 1000,
        // hence the same bar for both. Rows without one skip this check.
        if (c.progress) {
            EXPECT_EQ(itemText("ProgressLabel"), c.progress);
            EXPECT_FLOAT_EQ(Helper::seekWidgetByName<engine::ui::LoadingBar>(firstItem(), "ProgressBar")->getPercent(),
                            50.0f);
        }
        tap("BtnBack");
        // Video poker and Texas Hold'em share the badge of type 1.
        EXPECT_EQ(visible("IconNewVideoPoker"), c.collect) << c.collected;
        EXPECT_EQ(visible("IconNewTexasHoldem"), c.collect) << c.collected;
        EXPECT_EQ(visible("Caption/NewAchievement"), c.collect) << c.collected;
        // Closing the window lets the next case open it afresh on its own achievements.
        tap("UserInfo/BtnClose");
        host.advance(0.5);
    }
}

TEST_F(AchievementTabTest, CollectingARewardAsksTheServerOnceAndTheAnswerMarksItAccomplished) {
    // Two levels are collected and the 1000 rounds of the third are reached, so its reward is
    // waiting.
    me->achievements = {videoPoker(2, 1000)};
    openOwnCategory("BtnVideoPoker");
    tap("BtnGet");
    const auto requests = sent(ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_GET_REWARD);
    ASSERT_EQ(requests.size(), 1u);
    const auto request = requests[0].as<msg_c2g_achievement_getreward>();
    EXPECT_EQ(request.achievemnttype(), 1u);
    EXPECT_EQ(request.achievemntsubtype(), 1u);
    // The button goes dead as soon as it is tapped, which keeps a second tap from asking again
    // while the answer is on its way.
    EXPECT_FALSE(enabled("BtnGet"));
    EXPECT_NE(Loading::get(firstItem()), nullptr);

    msg_g2c_achievement_getreward reward;
    reward.set_achievemnttype(1);
    reward.set_achievemntsubtype(1);
    // Level 3 is the last one, so the answer turns the item from collectable to accomplished and
    // clears the badge for new achievements.
    reward.set_getlevel(3);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, 0, &reward);
    EXPECT_EQ(Loading::get(firstItem()), nullptr);
    EXPECT_TRUE(itemShows("Accomplished"));
    EXPECT_FALSE(visible("Caption/NewAchievement"));
}

TEST_F(AchievementTabTest, AnotherPlayersAchievementsComeOnRequestAndShowNoProgress) {
    UserInfoWindow::show(kOther);
    host.advance(0.3);
    const msg_user_info info = profile(kOther);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    // The achievements are asked for separately, and by the time the profile answer is in, one
    // request for that player has gone out.
    const auto requests = sent(ID1_CG_ACHIEVEMENT, ID2_C2G_ACHIEVEMENT_INFO);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2g_achievement_info>().playerid(), static_cast<std::uint32_t>(kOther));

    msg_g2c_achievement_infos infos;
    infos.set_playerid(kOther);
    auto* other = infos.add_infos();
    other->set_achievemnttype(5);
    auto* cell = other->add_subinfos();
    cell->set_achievemntsubtype(1);
    // One level is collected, so the item shows level 2 of type 5: 5 * 65536 + 256 + 2 = 327938.
    // The value of 5 is sent too, yet no progress may show for another player.
    cell->set_getlevel(1);
    cell->set_value(5);
    fromServer(ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, 0, &infos);
    tap("TitleBtn_Ach");
    tap("BtnOther");
    ASSERT_TRUE(firstItem());
    EXPECT_EQ(itemText("Name"), text("achi_name_327938"));
    EXPECT_TRUE(itemShows("Chips"));
    EXPECT_FALSE(itemShows("Progress"));
    EXPECT_FALSE(itemShows("Accomplished"));
    EXPECT_FALSE(visible("Caption/NewAchievement"));
}

// ---- fortune ----

TEST_F(SocialTest, TheFortuneCountsAThousandChipsPerGoldAndOnlyTheOwnCanBeShared) {
    msg_user_info info = profile(kOther);
    // 5000 chips plus 3 gold at 1000 each make the 8000 expected below.
    info.set_chips(5000);
    info.set_gold(3);
    UserInfoWindow::show(kOther);
    host.advance(0.3);
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, 0, &info);
    tap("TitleBtn_Tit");
    EXPECT_EQ(shown("LabelFortune"), "8000");
    EXPECT_EQ(picture("MyFortune/ImageView"), "GUI/Fortune/CN001.jpg");
    EXPECT_FALSE(visible("BtnShare"));
    EXPECT_FALSE(enabled("BtnViewFortune"));

    tap("UserInfo/BtnClose");
    host.advance(0.5);
    UserInfoWindow::show(me);
    host.advance(0.3);
    tap("TitleBtn_Tit");
    // The own fortune is compared with the shared formula, so the test holds for whatever chips
    // and gold the fixture gives the player.
    EXPECT_EQ(shown("LabelFortune"), std::to_string(Config::fortune(me->chips, me->gold)));
    ASSERT_TRUE(visible("BtnShare"));
    tap("BtnViewFortune");
    EXPECT_TRUE(visible("ViewFortune"));
    EXPECT_FALSE(visible("MyFortune"));

    tap("BtnMyFortune");
    tap("BtnShare");
    host.advance(0.3);
    EXPECT_EQ(shown("ShareFortune/TextField"),
              text("share_fortune_1") + std::to_string(Config::fortune(me->chips, me->gold)) + text("share_fortune_2"));
    // Without the platform's sharing the player is told.
    tap("Btn_Share");
    EXPECT_EQ(messageBox(), text("share_failed"));
}

// ---- add friend ----

TEST(AddFriendUid, DashesAndBlanksAreTakenOutOfTheTypedId) {
    // Dashes and blanks drop out wherever they stand, so "123-456 789" becomes 123456789. Reading
    // stops at the first other character, which makes "12ab" 12, and 0 means that no id was typed.
    const struct {
        const char* typed;
        std::int32_t uid;
    } cases[] = {
        {"123-456 789", 123456789}, {"77", 77}, {"ID", 0}, {"--", 0}, {" - ", 0}, {"", 0}, {"12ab", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddFriendWindow::typedUid(c.typed), c.uid) << '"' << c.typed << '"';
}

TEST_F(SocialTest, AddingAFriendByIdSendsTheDigitsAndAnyAnswerClosesTheWindow) {
    AddFriendWindow::show();
    host.advance(0.3);
    EXPECT_EQ(shown("FriendAdd/MyUID"), "77");
    // Nothing has been typed yet, so the player is told that the id is missing.
    tap("BtnAddFriend");
    EXPECT_EQ(messageBox(), text("friend_add_miss_id"));
    closeMessageBox();

    type(host, "TextFieldFriendUID", "123-456 789");
    tap("BtnAddFriend");
    const auto requests = sent(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].as<msg_c2w_add_friend>().uid(), 123456789);
    // No answer arrives, so the player is told after the timeout. The window stays open and can be
    // used for another try.
    host.advance(AddFriendWindow::kAddTimeout + 0.5);
    EXPECT_EQ(messageBox(), text("add_friend_timeout"));
    closeMessageBox();

    tap("BtnAddFriend");
    // The answer carries a code and no friend. The window closes all the same once its box is
    // dismissed.
    fromServer(ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, 83);
    closeMessageBox();
    host.advance(0.5);
    // The closed window is hidden and not destroyed, so it can still be found and asked whether it
    // shows.
    EXPECT_FALSE(AddFriendWindow::existing()->isVisible());
}

// ---- profile edit ----

class ProfileEditTest : public SocialTest {
protected:
    // The model is filled before the editor opens, because the editor takes its starting values
    // from it and later compares against them.
    ProfileEditTest() {
        me->face = 3;
        me->sex = 1;
        me->nickname = "Me";
        me->city = "Lakeside";
        UserInfoEditWindow::show();
        host.advance(0.3);
    }
    engine::ui::PageView* pages() const {
        return dynamic_cast<engine::ui::PageView*>(host.find("PanelDragable/PageView"));
    }
    std::vector<msg_c2g_set_user_info> saved() {
        std::vector<msg_c2g_set_user_info> changes;
        for (const Packet& packet : sent(ID1_CG_ACCOUNT, ID2_C2G_SET_USER_INFO))
            changes.push_back(packet.as<msg_c2g_set_user_info>());
        return changes;
    }
    std::uint8_t opacity(const char* name) const { return host.find(name)->getOpacity(); }
};

TEST_F(ProfileEditTest, TheEditorStartsFromTheModelAndSavingWithoutChangesSendsNothing) {
    ASSERT_TRUE(pages());
    // Faces count from 1 and pages from 0, so face 3 opens on page 2.
    EXPECT_EQ(pages()->getCurrentPageIndex(), 2u);
    EXPECT_EQ(picture("Panel01/Image"), "GUI/Face/male01.png");
    EXPECT_TRUE(visible("UserInfoEdit/Male"));
    tap("Save");
    // With nothing changed there is no request, and therefore no box and no waiting cover either.
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(messageBox(), kNoBox);
    EXPECT_EQ(Loading::get(UserInfoEditWindow::existing()), nullptr);
}

TEST_F(ProfileEditTest, OnlyTheChangedFieldsAreSent) {
    // Page 5 stands for face 6. The half second lets the scrolling finish before the page is
    // saved.
    pages()->scrollToPage(5);
    host.advance(0.5);
    tap("Save");
    auto changes = saved();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].face(), 6);
    // A field left out tells the server to keep its value, so only the face may be present.
    EXPECT_FALSE(changes[0].has_nickname() || changes[0].has_sex() || changes[0].has_city() ||
                 changes[0].has_birthday() || changes[0].has_signature());
    // The model takes the new face when the server confirms it. The next save compares with that,
    // which is why the face is absent from the second request.
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, common::code::kProfileSaved, &changes[0]);
    EXPECT_EQ(messageBox(), text("uie_success"));
    EXPECT_EQ(me->face, 6);
    closeMessageBox();

    // The typed text lands behind the existing city, which gives "Lakeside Bay".
    type(host, "TextFieldCity", " Bay");
    tap("Save");
    changes = saved();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].city(), "Lakeside Bay");
    EXPECT_FALSE(changes[0].has_face());
    host.advance(UserInfoEditWindow::kSaveTimeout + 0.5);
    EXPECT_EQ(messageBox(), text("uie_timeout"));
    closeMessageBox();
    // A late refusal still reaches the window.
    fromServer(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, 32);
    EXPECT_EQ(messageBox(), text("uie_failed"));
}

TEST_F(ProfileEditTest, TogglingTheSexTwiceRestoresItAndSendsNoSex) {
    // The face pages switch to the other set of pictures together with the sex, keeping their
    // numbers: page 4 goes from male04 to female04 and back.
    tap("Gender");
    EXPECT_TRUE(visible("UserInfoEdit/Female"));
    EXPECT_FALSE(visible("UserInfoEdit/Male"));
    EXPECT_EQ(picture("Panel04/Image"), "GUI/Face/female04.png");
    tap("Gender");
    EXPECT_TRUE(visible("UserInfoEdit/Male"));
    EXPECT_EQ(picture("Panel04/Image"), "GUI/Face/male04.png");
    tap("Save");
    // What counts is the difference from the model at the moment of saving, not whether the field
    // was touched in between.
    EXPECT_TRUE(saved().empty());
}

TEST_F(ProfileEditTest, TheArrowsDimAtEitherEnd) {
    // With ten pages, 0 and 9 are the ends. An arrow drops to opacity 80 where there is no page
    // further on that side and has the full 255 elsewhere.
    const struct {
        std::size_t page;
        std::uint8_t left;
        std::uint8_t right;
    } cases[] = {{0, 80, 255}, {4, 255, 255}, {9, 255, 80}};
    for (const auto& c : cases) {
        pages()->scrollToPage(c.page);
        host.advance(0.5);
        EXPECT_EQ(opacity("Btn_LArrow"), c.left) << c.page;
        EXPECT_EQ(opacity("Btn_RArrow"), c.right) << c.page;
    }
}

} // namespace
} // namespace social_test
