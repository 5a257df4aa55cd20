#pragma once

#include "PB/message.pb.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

// One friend in the friends panel: face, name, and a mask while the friend is offline;
// touching the face opens the friend's profile.
class LobbyFriendView : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "FriendView.json";

    static engine::RefPtr<LobbyFriendView> create();

    void setData(std::int32_t uid, std::int32_t sex, std::int32_t face, const std::string& nickname,
                 e_friend_state state);
    void onTouchFace(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    std::int32_t getUid() const { return _uid; }

private:
    LobbyFriendView() = default;
    bool init();

    engine::ui::Button* _face = nullptr;
    engine::ui::Text* _name = nullptr;
    engine::ui::Widget* _mask = nullptr;
    std::int32_t _uid = 0;
};
