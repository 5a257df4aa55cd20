#!/usr/bin/env python3
"""The headless tour: runs the client against a running sandbox server through its screens
(splash, login by device, the lobby, the shop, the welfare window, the settings panel, a
video poker room and one hand there) and writes a screenshot of each into the output folder,
once in each language: out/en/ and out/cn/. Arguments after "--" go to the client unchanged
(server address, data folder).

    tools/tour/tour.py --client build/run/platform/desktop/lumora --out out -- --server-port 7001
"""

import argparse
import os
import sys

from lumora_driver import Client, DriverError

# Generous: in virtual time they cost nothing unless the client waits on the server.
SCENE_TIMEOUT = 30


def screenshot(client, out, name):
    path = os.path.abspath(os.path.join(out, name + ".png"))
    client.must({"cmd": "screenshot", "path": path})
    print(f"tour: {name:<14} {path}", flush=True)


def log_in_by_device(client):
    """The login scene logs in by itself, with the saved account if there is one; when that
    is not the device, or it fails, the device login button is used."""
    if client.send({"cmd": "wait", "scene": "SceneSwitch", "timeout": SCENE_TIMEOUT})["ok"]:
        return
    client.must({"cmd": "tap", "target": "BtnDeviceLogin"})
    client.must({"cmd": "wait", "scene": "SceneSwitch", "timeout": SCENE_TIMEOUT})


def tour(client, out):
    # Halfway through the splash's three seconds the picture is fully shown.
    client.must({"cmd": "advance", "seconds": 1.5})
    screenshot(client, out, "1-splash")
    client.must({"cmd": "wait", "scene": "SceneLogin", "timeout": SCENE_TIMEOUT})
    screenshot(client, out, "2-login")
    log_in_by_device(client)
    screenshot(client, out, "3-switch")
    client.must({"cmd": "wait", "scene": "SceneLobby", "timeout": SCENE_TIMEOUT})
    # The player's data arrives just after the lobby opens.
    settle(client)
    screenshot(client, out, "4-lobby")
    lobby_windows(client, out)
    video_poker_hand(client, out)


def settle(client):
    """Lets the answers arrive and the fades and flights end."""
    client.send({"cmd": "wait", "idle": True, "timeout": 5})
    client.must({"cmd": "advance", "seconds": 0.5})


def open_and_close(client, out, name, opener, window, closer):
    client.must({"cmd": "tap", "target": opener})
    client.must({"cmd": "wait", "visible": window, "timeout": SCENE_TIMEOUT})
    settle(client)
    screenshot(client, out, name)
    client.must({"cmd": "tap", "target": closer})
    settle(client)


def lobby_windows(client, out):
    open_and_close(client, out, "5-shop", "Button_9", "Shop", "Shop/Close")
    open_and_close(client, out, "6-welfare", "TileWelfare", "PanelMenu", "BtnCloseMenu")
    client.must({"cmd": "tap", "target": "BtnSettings"})
    settle(client)
    screenshot(client, out, "7-settings")
    client.must({"cmd": "tap", "target": "BtnLobby"})
    settle(client)


def video_poker_hand(client, out):
    client.must({"cmd": "tap", "target": "TileVideoPoker"})
    settle(client)
    screenshot(client, out, "8-rooms")
    client.must({"cmd": "tap", "target": "VideoPoker01"})
    client.must({"cmd": "wait", "scene": "SceneVideoPoker", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    settle(client)
    screenshot(client, out, "9-videopoker")
    client.must({"cmd": "tap", "target": "btnDeal"})
    client.must({"cmd": "wait", "visible": "btnDraw", "timeout": SCENE_TIMEOUT})
    settle(client)
    screenshot(client, out, "10-dealt")
    client.must({"cmd": "tap", "target": "btnDraw"})
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "advance", "seconds": 1.0})
    screenshot(client, out, "11-result")
    client.must({"cmd": "tap", "target": "BtnLobby"})
    client.must({"cmd": "wait", "visible": "Message/BtnOK", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "tap", "target": "Message/BtnOK"})
    client.must({"cmd": "wait", "scene": "SceneLobby", "timeout": SCENE_TIMEOUT})
    settle(client)
    screenshot(client, out, "12-back")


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
        tour(client, out)
        status = client.quit()
    except DriverError as error:
        print(f"tour: {error}", file=sys.stderr)
        client.kill()
        return 1
    print(f"tour: screenshots in {os.path.abspath(out)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
