#!/usr/bin/env python3
"""The headless tour: runs the client against a running sandbox server through its screens
(splash, login by device, the lobby, the shop, the welfare window, the settings panel, a
video poker room and one hand there, a roulette room and one round there, a slots room and
spins there until one wins, a baccarat table and one coup there, a Texas Hold'em hand against
the table's bots, the own profile with each of its tabs, the friends and the leaderboard panels)
and writes a screenshot of each into the output folder, numbered in the order taken, once in
each language: out/en/ and out/cn/. Arguments after "--" go to the client unchanged (server
address, data folder).

    tools/tour/tour.py --client build/run/platform/desktop/lumora --out out -- --server-port 7001
"""

import argparse
import os
import sys
import time

from lumora_driver import Client, DriverError

# Generous: in virtual time they cost nothing unless the client waits on the server.
SCENE_TIMEOUT = 30


class Screenshots:
    """Numbered in the order taken, from 1 in each folder. Quiet ones print nothing."""

    def __init__(self, out, quiet=False):
        self.out = out
        self.quiet = quiet
        self.taken = 0

    def take(self, client, name):
        self.taken += 1
        path = os.path.abspath(os.path.join(self.out, f"{self.taken}-{name}.png"))
        client.must({"cmd": "screenshot", "path": path})
        if not self.quiet:
            print(f"tour: {name:<14} {path}", flush=True)


def log_in_by_device(client):
    """The login scene logs in by itself, with the saved account if there is one; when that
    is not the device, or it fails, the device login button is used."""
    if client.send({"cmd": "wait", "scene": "SceneSwitch", "timeout": SCENE_TIMEOUT})["ok"]:
        return
    client.must({"cmd": "tap", "target": "BtnDeviceLogin"})
    client.must({"cmd": "wait", "scene": "SceneSwitch", "timeout": SCENE_TIMEOUT})


def tour(client, shots):
    opening(client, shots)
    for visit in LOBBY_ROUND:
        visit(client, shots)


def opening(client, shots):
    """From the splash through the login to the lobby."""
    # Halfway through the splash's three seconds the picture is fully shown.
    client.must({"cmd": "advance", "seconds": 1.5})
    shots.take(client, "splash")
    client.must({"cmd": "wait", "scene": "SceneLogin", "timeout": SCENE_TIMEOUT})
    shots.take(client, "login")
    log_in_by_device(client)
    shots.take(client, "switch")
    client.must({"cmd": "wait", "scene": "SceneLobby", "timeout": SCENE_TIMEOUT})
    # The player's data arrives just after the lobby opens.
    settle(client)
    shots.take(client, "lobby")


def settle(client):
    """Lets the answers arrive and the fades and flights end."""
    client.send({"cmd": "wait", "idle": True, "timeout": 5})
    client.must({"cmd": "advance", "seconds": 0.5})


def open_and_close(client, shots, name, opener, window, closer):
    client.must({"cmd": "tap", "target": opener})
    client.must({"cmd": "wait", "visible": window, "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, name)
    client.must({"cmd": "tap", "target": closer})
    settle(client)


def lobby_windows(client, shots):
    open_and_close(client, shots, "shop", "Button_9", "Shop", "Shop/Close")
    open_and_close(client, shots, "welfare", "TileWelfare", "PanelMenu", "BtnCloseMenu")
    client.must({"cmd": "tap", "target": "BtnSettings"})
    settle(client)
    shots.take(client, "settings")
    client.must({"cmd": "tap", "target": "BtnLobby"})
    settle(client)


def video_poker_hand(client, shots):
    client.must({"cmd": "tap", "target": "TileVideoPoker"})
    settle(client)
    shots.take(client, "rooms")
    client.must({"cmd": "tap", "target": "VideoPoker01"})
    client.must({"cmd": "wait", "scene": "SceneVideoPoker", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "videopoker")
    client.must({"cmd": "tap", "target": "btnDeal"})
    client.must({"cmd": "wait", "visible": "btnDraw", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "dealt")
    client.must({"cmd": "tap", "target": "btnDraw"})
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "advance", "seconds": 1.0})
    shots.take(client, "result")
    leave_room(client)
    shots.take(client, "back")


# Where a finger lets go so that the chip, carried 70 points above it, lands on red and on 17.
ROULETTE_RED = [340.5, 474]
ROULETTE_SEVENTEEN = [532, 448]


def roulette_round(client, shots):
    client.must({"cmd": "tap", "target": "TileRoulette"})
    settle(client)
    client.must({"cmd": "tap", "target": "Roulette01"})
    client.must({"cmd": "wait", "scene": "SceneRoulette", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "BtnReady", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "roulette")
    client.must({"cmd": "drag", "from": "BoardChip3", "to": ROULETTE_RED, "steps": 6})
    client.must({"cmd": "drag", "from": "BoardChip2", "to": ROULETTE_SEVENTEEN, "steps": 6})
    settle(client)
    shots.take(client, "roulette-bets")
    client.must({"cmd": "tap", "target": "BtnReady"})
    # Five seconds in, the wheel is in the middle of the screen with the ball on its spiral.
    client.must({"cmd": "advance", "seconds": 5})
    shots.take(client, "roulette-spin")
    client.must({"cmd": "wait", "visible": "ResultBoard", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "advance", "seconds": 1})
    shots.take(client, "roulette-result")
    client.must({"cmd": "wait", "visible": "BtnReady", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "roulette-next")
    leave_room(client)


def slots_spins(client, shots):
    """A slots room at level 1: the machine, the reels turning, and spins at the largest bet
    until one wins, shown while its lines are counted."""
    client.must({"cmd": "tap", "target": "TileSlots"})
    client.must({"cmd": "wait", "visible": "Slots01", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "tap", "target": "Slots01"})
    client.must({"cmd": "wait", "scene": "SceneSlots", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "btnStart", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "slots")
    client.must({"cmd": "tap", "target": "btnBetMax"})
    for spin in range(20):
        client.must({"cmd": "tap", "target": "btnStart"})
        client.must({"cmd": "advance", "seconds": 1.0})
        if spin == 0:
            shots.take(client, "slots-spin")
        # The last reel rests about 6.7 s after the result; the count-up takes up to 3 s more.
        client.must({"cmd": "advance", "seconds": 8.0})
        board = client.send({"cmd": "dump", "target": "ScoreBoard"})
        if board["ok"] and board["root"]["opacity"] > 0:
            client.must({"cmd": "advance", "seconds": 2.0})
            shots.take(client, "slots-win")
            break
    leave_room(client)


def leave_room(client):
    """The lobby button asks first; the answer to the leave request brings the lobby back."""
    client.must({"cmd": "tap", "target": "BtnLobby"})
    client.must({"cmd": "wait", "visible": "Message/BtnOK", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "tap", "target": "Message/BtnOK"})
    client.must({"cmd": "wait", "scene": "SceneLobby", "timeout": SCENE_TIMEOUT})
    settle(client)


def baccarat_coup(client, shots):
    """A chip on the banker, ready, the coup dealt and turned, the winner, the payout, the
    road."""
    client.must({"cmd": "tap", "target": "TileBaccarat"})
    settle(client)
    client.must({"cmd": "tap", "target": "Baccarat01"})
    client.must({"cmd": "wait", "scene": "SceneBaccarat", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "btn_ready", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "baccarat")
    client.must({"cmd": "drag", "from": "chip_select3", "to": "area_banker", "steps": 8})
    settle(client)
    shots.take(client, "baccarat-bet")
    client.must({"cmd": "tap", "target": "btn_ready"})
    client.must({"cmd": "wait", "visible": "win_marker", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "advance", "seconds": 0.5})
    shots.take(client, "baccarat-coup")
    client.must({"cmd": "advance", "seconds": 3.2})
    shots.take(client, "baccarat-payout")
    client.must({"cmd": "wait", "visible": "btn_ready", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "baccarat-road")
    leave_room(client)


def shows_within(client, target, seconds):
    """Short waits with real pauses between them: the server's bots and timers run on its own
    clock, which the client's virtual time would otherwise outrun."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if client.send({"cmd": "wait", "visible": target, "timeout": 0.2})["ok"]:
            return True
        time.sleep(0.1)
    return False


def texas_holdem_hand(client, shots):
    """A hand against the table's bots: check or call at every turn until the winner shows."""
    client.must({"cmd": "tap", "target": "TileTexasHoldem"})
    settle(client)
    client.must({"cmd": "tap", "target": "TexasHoldem01"})
    client.must({"cmd": "wait", "scene": "SceneTexasHoldem", "timeout": SCENE_TIMEOUT})
    if not shows_within(client, "BtnCall", 60):
        raise DriverError("no turn came at the Hold'em table")
    client.must({"cmd": "advance", "seconds": 0.5})
    shots.take(client, "holdem")
    shot_board = False
    end = time.monotonic() + 120
    while time.monotonic() < end:
        if client.send({"cmd": "wait", "visible": "Headline", "timeout": 0.1})["ok"]:
            break
        if client.send({"cmd": "wait", "visible": "BtnCall", "timeout": 0.1})["ok"]:
            if not shot_board and client.send({"cmd": "wait", "visible": "CommunityCard_2", "timeout": 0.1})["ok"]:
                client.must({"cmd": "advance", "seconds": 0.6})
                shots.take(client, "holdem-flop")
                shot_board = True
            client.must({"cmd": "tap", "target": "BtnCall"})
        time.sleep(0.1)
    else:
        raise DriverError("the Hold'em hand did not end")
    client.must({"cmd": "advance", "seconds": 1.0})
    shots.take(client, "holdem-result")
    leave_room(client)


def profile_and_social(client, shots):
    client.must({"cmd": "tap", "target": "Lobby/Face"})
    client.must({"cmd": "wait", "visible": "UserInfoViewInfo", "timeout": SCENE_TIMEOUT})
    settle(client)
    shots.take(client, "profile")
    for tab, name in (("TitleBtn_Tit", "profile-fortune"), ("TitleBtn_Ach", "profile-achievements"), ("TitleBtn_Gif", "profile-gifts")):
        client.must({"cmd": "tap", "target": tab})
        settle(client)
        shots.take(client, name)
    client.must({"cmd": "tap", "target": "UserInfo/BtnClose"})
    settle(client)
    client.must({"cmd": "tap", "target": "BtnFriends"})
    settle(client)
    shots.take(client, "friends")
    client.must({"cmd": "tap", "target": "BtnLeaderboards"})
    settle(client)
    shots.take(client, "leaderboards")
    client.must({"cmd": "tap", "target": "BtnTotal"})
    client.must({"cmd": "tap", "target": "BtnChipLeaders"})
    settle(client)
    shots.take(client, "leaderboard-chip-leaders")
    client.must({"cmd": "tap", "target": "BtnLobby"})
    settle(client)


# The visits that start and end in the lobby, in the order the tour makes them.
LOBBY_ROUND = (lobby_windows, video_poker_hand, roulette_round, slots_spins, baccarat_coup, texas_holdem_hand,
               profile_and_social)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", required=True, help="the lumora program")
    parser.add_argument("--out", default="out", help="folder for the screenshots, one folder per language (out)")
    parser.add_argument("--lang", action="append", choices=["en", "cn"],
                        help="a language to tour in; repeat for more (both)")
    parser.add_argument("client_args", nargs="*", help="more arguments for the client, after --")
    options = parser.parse_args()

    for language in options.lang or ["en", "cn"]:
        out = os.path.join(options.out, language)
        os.makedirs(out, exist_ok=True)
        status = tour_in(options.client, ["--lang", language, *options.client_args], out)
        if status != 0:
            return status
    return 0


def tour_in(program, args, out):
    client = Client(program, ["--headless", "--virtual-time", *args])
    try:
        tour(client, Screenshots(out))
        status = client.quit()
    except DriverError as error:
        print(f"tour: {error}", file=sys.stderr)
        client.kill()
        return 1
    print(f"tour: screenshots in {os.path.abspath(out)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
