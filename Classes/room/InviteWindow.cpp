/*
 * Lets the player tick friends from a server list and invite them to the room. Making the window
 * visible sends the list request, and the reply fills the fixed set of entries with friends who
 * are not already in the room. Ticks live in the visibility of the check marks, from which the
 * buttons' state and the invite message are derived. Closing goes through reset(), which empties
 * the entries and stops waiting for a list.
 */
#include "room/InviteWindow.h"

#include "common/ResultCodes.h"
#include "room/Room.h"

#include "PB/message.pb.h"
#include "core/Loading.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Helper.h"

#include <algorithm>

using engine::ui::Widget;

namespace {

// Passes a null root through, so a lookup inside a widget that was not found gives null as well.
Widget* seek(engine::Node* root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

} // namespace

InviteWindow::InviteWindow() {
    Widget* layout = Utility::popupWindowFromJsonFile(
        this, kLayout, [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    if (!layout)
        return;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        wrapEntry(layout, i);
    _allOffline = seek(layout, "LabelAllOffilne");
    _btnClose.wrap(layout, "BtnClose", "",
                   [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); });
    _btnAll.wrap(layout, "BtnAll", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnAll(sender, type); });
    _btnInvite.wrap(layout, "BtnInvite", "",
                    [this](Widget* sender, Widget::TouchEventType type) { onBtnInvite(sender, type); });
    _allMark = seek(_btnAll.getButton(), "CheckMark");
    reset();
}

void InviteWindow::wrapEntry(Widget* layout, std::size_t index) {
    Entry& entry = _entries[index];
    // Layout names count from 1: index 0 is "Player1".
    entry.widget = seek(layout, "Player" + std::to_string(index + 1));
    if (!entry.widget)
        return;
    entry.face = dynamic_cast<engine::ui::ImageView*>(seek(entry.widget, "Face"));
    entry.name.wrap(dynamic_cast<engine::ui::Text*>(seek(entry.widget, "Name")));
    entry.checkMark = seek(entry.widget, "ChackMark_Frame");
    entry.widget->addTouchEventListener(
        [this, index](Widget*, Widget::TouchEventType type) { onBtnPlayer(index, type); });
}

void InviteWindow::show() {
    InviteWindow* window = instance();
    if (window)
        window->fadeIn();
}

// Gives one uid per entry in display order, with 0 for an entry that is free.
std::vector<std::int32_t> InviteWindow::entryUids() const {
    std::vector<std::int32_t> uids;
    for (const Entry& entry : _entries)
        uids.push_back(entry.uid);
    return uids;
}

// The request is tied to visibility, so each setVisible(true) asks for a new list, even if the
// window is already visible.
void InviteWindow::setVisible(bool visible) {
    PopupWindow::setVisible(visible);
    if (visible)
        requestFriendList();
}

void InviteWindow::onExit() {
    // Ends the registrations made for this window before it leaves the scene; requestFriendList()
    // adds the handler again at the next opening.
    _handlers.clear();
    PopupWindow::onExit();
}

void InviteWindow::requestFriendList() {
    // Registered before the request goes out, so the reply finds its handler in place.
    _handlers.add(this,
                  {ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, kFriendListHandler, &InviteWindow::onMsgGetFriendList});
    Net::instance().send(ID1_CW_FRIEND, ID2_C2W_GET_FRIEND_LIST, common::code::kOnlineFriendList);
    // Cleared by the first list that parses, so a second one for the same opening does not wipe
    // the player's ticks.
    _awaitingList = true;
    Loading::show(this, kRequestTimeout, false, [this] { onRequestFriendListTimeout(); });
}

// Leaves _awaitingList set: a list that comes after the timeout is still accepted and replaces the
// offline label.
void InviteWindow::onRequestFriendListTimeout() {
    setNodeVisible(_allOffline, true);
    Loading::hide(this);
}

void InviteWindow::onMsgGetFriendList(const tagNetPacketHead* head, const msg_w2c_get_friend_list* parsed) {
    // Comes before the checks so that a reply whose body did not parse also ends the loading
    // display. In that case the flag stays set and a later list can still fill the window.
    Loading::hide(this);
    // A list for an opening that has been closed again would show stale friends next time.
    if (!_awaitingList || !parsed)
        return;
    const msg_w2c_get_friend_list& list = *parsed;
    _awaitingList = false;
    if (list.friends().empty()) {
        setNodeVisible(_allOffline, true);
        return;
    }
    setNodeVisible(_allOffline, false);
    _btnAll.setEnabled(true);
    // Frees the entries first, since a shorter list would otherwise leave earlier friends in the
    // tail.
    for (Entry& entry : _entries)
        fillEntry(entry, 0, 0, 0, "");
    auto next = _entries.begin();
    // `next` advances only when an entry is filled, so skipped friends leave no gap: for friends
    // A, B and C with B in the room, A takes the first entry and C the second. Friends beyond the
    // last entry are left out.
    for (const msg_friend& online : list.friends()) {
        if (next == _entries.end())
            break;
        if (Room::hasPlayer(online.uid()))
            continue;
        fillEntry(*next++, online.uid(), online.sex(), online.face(), online.nickname());
    }
    refreshBtn();
}

// A uid of 0 frees the entry.
void InviteWindow::fillEntry(Entry& entry, std::int32_t uid, int sex, int face, const std::string& nickname) {
    entry.uid = uid;
    setNodeVisible(entry.widget, uid != 0);
    // Runs for filling and freeing alike, so a tick does not carry over to the next friend placed
    // in this entry.
    setSelected(entry, false);
    if (uid == 0)
        return;
    Utility::loadFace(sex, face, entry.face);
    entry.name.setString(nickname);
}

void InviteWindow::onBtnPlayer(std::size_t index, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    Entry& entry = _entries[index];
    setSelected(entry, !isSelected(entry));
    refreshBtn();
}

void InviteWindow::onBtnAll(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // A visible mark means that the shown entries are ticked, so the touch clears them; with some
    // or none ticked the mark is hidden and the touch ticks them all.
    const bool select = !(_allMark && _allMark->isVisible());
    for (Entry& entry : _entries) {
        // Hidden entries are passed over, so a free one does not gain a tick and enable the invite
        // button.
        if (isShown(entry))
            setSelected(entry, select);
    }
    setNodeVisible(_allMark, select);
    refreshBtn();
}

void InviteWindow::onBtnInvite(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    msg_c2w_room_invite invite;
    for (const Entry& entry : _entries) {
        if (isSelected(entry) && entry.uid != 0)
            invite.add_fid(entry.uid);
    }
    if (invite.fid().empty())
        return;
    Loading::show(this, kRequestTimeout, false, nullptr);
    Net::instance().send(ID1_CW_ROOM, ID2_C2W_ROOM_INVITE, 0, &invite);
}

void InviteWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    reset();
    fadeOut();
}

void InviteWindow::refreshBtn() {
    const bool anySelected = std::any_of(_entries.begin(), _entries.end(), isSelected);
    // Hidden entries do not count against the mark: with three shown and two ticked it is off, and
    // ticking the third turns it on.
    const bool allSelected = std::all_of(_entries.begin(), _entries.end(),
                                         [](const Entry& entry) { return !isShown(entry) || isSelected(entry); });
    _btnInvite.setEnabled(anySelected);
    setNodeVisible(_allMark, allSelected);
}

// Gives a new window and a closed one the same starting state. The buttons stay disabled until a
// list with friends arrives and, for inviting, until an entry is ticked.
void InviteWindow::reset() {
    for (Entry& entry : _entries)
        fillEntry(entry, 0, 0, 0, "");
    setNodeVisible(_allOffline, false);
    setNodeVisible(_allMark, false);
    _btnAll.setEnabled(false);
    _btnInvite.setEnabled(false);
    _awaitingList = false;
    Loading::hide(this);
}

// The check mark's visibility is the sole record of a tick; an entry without a check mark counts
// as unticked.
bool InviteWindow::isSelected(const Entry& entry) { return entry.checkMark && entry.checkMark->isVisible(); }

bool InviteWindow::isShown(const Entry& entry) { return entry.widget && entry.widget->isVisible(); }

void InviteWindow::setSelected(Entry& entry, bool selected) { setNodeVisible(entry.checkMark, selected); }

void InviteWindow::setNodeVisible(engine::Node* node, bool visible) {
    if (node)
        node->setVisible(visible);
}
