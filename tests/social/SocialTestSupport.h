#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "GatePlayerTest.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "SettingsStore.h"
#include "core/Achievements.h"
#include "core/Friend.h"
#include "core/Items.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace social_test {

using test_support::Packet;

// The seated players of the current room, as the room's join messages leave them.
struct RoomTable : Room {
    static std::map<std::int32_t, PlayerInfo>& players() { return _player_infos; }
};

// A logged-in player (uid 77, "Me") on a plain scene with the gate open on the fake server,
// the shipped strings, layouts and catalogues, and the pre-handlers installed, as in the lobby.
class SocialTest : public test_support::GatePlayerTest {
protected:
    static constexpr std::int32_t kOther = 4242;

    SocialTest() : GatePlayerTest("lumora-social") {
        const engine::FileUtils& files = engine::FileUtils::getInstance();
        Items::instance().loadFromText(files.getStringFromFile("Items.txt"));
        Achievements::instance().loadFromText(files.getStringFromFile("Achievements.txt"));
        Friend::instance().clearFriends();
        RoomTable::players().clear();
        me->nickname = "Me";
        me->sex = 1;
        me->face = 3;
        me->chips = 100000;
        me->gold = 20;
        host.run(scene);
    }
    ~SocialTest() override {
        Loading::hide(nullptr);
        RoomTable::players().clear();
        Friend::instance().clearFriends();
        engine::Director::getInstance().getEventDispatcher().setEnabled(true);
    }

    std::string shown(const std::string& path) const {
        if (const auto* field = dynamic_cast<engine::ui::TextField*>(host.find(path)))
            return field->getString();
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<missing " + path + ">";
    }
    std::string picture(const std::string& path) const {
        const auto* image = dynamic_cast<engine::ui::ImageView*>(host.find(path));
        return image ? image->getPictureName() : "<missing " + path + ">";
    }
    // And lets it fade, so that the next touch reaches the window below.
    void closeMessageBox() {
        if (messageBox() != kNoBox)
            tap("Message/BtnOK");
        host.advance(0.3);
    }

    // The player as the server's profile reply describes it.
    static msg_user_info profile(std::int32_t uid) {
        msg_user_info info;
        info.set_uid(uid);
        info.set_face(2);
        info.set_nickname("Other");
        info.set_sex(2);
        info.set_level(7);
        info.set_exp(0);
        info.set_gold(3);
        info.set_chips(5000);
        info.set_address("Harbour Town");
        info.set_birthday("1990-04-01");
        info.set_like(12);
        info.set_vip_exp(0);
        info.set_vip_level(2);
        return info;
    }

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
};

} // namespace social_test
