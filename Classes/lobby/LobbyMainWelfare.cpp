/*
 * Shows a button that opens the welfare window, and a dot that tells whether a reward is open.
 * build asks the server for the welfare state; each reply in kReplies leads to onMsgWelfare, which
 * takes nothing from the message and only schedules a look at the shared Welfare model shortly
 * after. That look sets the dot.
 */
#include "lobby/LobbyMainWelfare.h"

#include "core/UserInfo.h"
#include "core/Utility.h"
#include "core/Welfare.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "windows/WelfareWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <array>

using engine::ui::Widget;

namespace {

constexpr const char* kHandler = "LobbyMainWelfare::onMsgWelfare";
constexpr const char* kRefreshTimer = "LobbyMainWelfare::scheduleRefresh";

// A reply missing from this list would not make the dot be worked out again.
constexpr std::array<std::uint16_t, 8> kReplies = {
    ID2_G2C_MONTHCARD_INFO, ID2_G2C_MONTHCARD_GET_REWARD, ID2_G2C_SIGNIN_INFO,       ID2_G2C_SIGNIN_RES,
    ID2_G2C_BENEFIT_INFO,   ID2_G2C_BENEFIT_GET,          ID2_G2C_GOLDENFINGER_INFO, ID2_G2C_GOLDENFINGER_GET};

// The dot pokes out over the tile's top-right corner.
const engine::Vec2 kDotOverhang{5, 3};

} // namespace

engine::RefPtr<LobbyMainWelfare> LobbyMainWelfare::create() {
    engine::RefPtr<LobbyMainWelfare> tile(new LobbyMainWelfare());
    tile->build();
    return tile;
}

void LobbyMainWelfare::build() {
    auto button = Utility::createButton(
        kPicture, [this](Widget* sender, Widget::TouchEventType type) { onBtnWelfare(sender, type); });
    button->setAnchorPoint({0, 0});
    const engine::Size size = button->getContentSize();
    setContentSize(size);
    addChild(button);
    _dot = engine::Sprite::create(kDotPicture);
    _dot->setAnchorPoint({0, 0});
    const engine::Size dot = _dot->getContentSize();
    // With a 100 x 100 button and a 20 x 20 dot this gives (85, 83), so the dot ends 5 beyond the
    // right edge and 3 above the top.
    _dot->setPosition(size.width - dot.width + kDotOverhang.x, size.height - dot.height + kDotOverhang.y);
    // Hidden until the first reply has led to scheduleRefresh.
    _dot->setVisible(false);
    addChild(_dot);
    auto text = engine::ui::ImageView::create();
    text->setAnchorPoint({0, 0});
    addChild(text);
    _text.wrap(text.get(), kTextBase);
    // The handlers go in before the request, so that its replies find them.
    registerHandlers();
    Net::instance().send(ID1_CG_WELFARE, ID2_C2G_WELFARE_INFO, 0);
}

// Leaving the home grid for a game's rooms takes the tile off the scene; coming back must
// bring its handlers back with it.
void LobbyMainWelfare::onEnter() {
    engine::ui::Layout::onEnter();
    registerHandlers();
}

void LobbyMainWelfare::onExit() {
    _handlers.clear();
    engine::ui::Layout::onExit();
}

void LobbyMainWelfare::registerHandlers() {
    for (std::uint16_t reply : kReplies)
        _handlers.add(this, {ID1_CG_WELFARE, reply, kHandler, &LobbyMainWelfare::onMsgWelfare});
}

void LobbyMainWelfare::onBtnWelfare(Widget*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED)
        WelfareWindow::show();
}

void LobbyMainWelfare::onMsgWelfare(const tagNetPacketHead*) {
    scheduleOnce([this](float dt) { scheduleRefresh(dt); }, kRefreshDelay, kRefreshTimer);
}

// The golden finger never calls for attention.
bool LobbyMainWelfare::rewardWaiting() {
    const Welfare& welfare = Welfare::instance();
    // One open reward is enough. The dot goes out only when all three flags are set and the
    // benefit is unavailable or the player has more than kBenefitChips: 9999 chips still count,
    // 10000 do not.
    return !welfare.monthCardGotToday || !welfare.monthCardYesterdayTaken || !welfare.signedInToday ||
           (welfare.benefitAvailable() && me->chips <= kBenefitChips);
}

void LobbyMainWelfare::scheduleRefresh(float) { _dot->setVisible(rewardWaiting()); }
