#!/usr/bin/env python3
"""Records one session of a game for the replay tests: a sandbox server on free loopback
ports, the client headless in virtual time with a fresh data folder and a fixed device
identity, logged in by the device, through the lobby into one room for a round and back, then
quit. The recording is written to tests/replay/sessions/GAME.jsonl unless --out says otherwise.

    tests/replay/record.py videopoker --build build/run
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "tour"))

from lumora_driver import Client, DriverError  # noqa: E402
from tour import ROULETTE_RED, ROULETTE_SEVENTEEN, SCENE_TIMEOUT, leave_room, settle, shows_within  # noqa: E402

# Any fixed identity will do: a replay logs in as the recording did, with what it holds.
DEVICE_ID = "7e57ab1e7e57ab1e7e57ab1e7e57ab1e"


def enter(client, tile, room, scene):
    client.must({"cmd": "tap", "target": tile})
    client.must({"cmd": "wait", "visible": room, "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "tap", "target": room})
    client.must({"cmd": "wait", "scene": scene, "timeout": SCENE_TIMEOUT})


def video_poker(client):
    enter(client, "TileVideoPoker", "VideoPoker01", "SceneVideoPoker")
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "tap", "target": "btnDeal"})
    client.must({"cmd": "wait", "visible": "btnDraw", "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "tap", "target": "card_1"})
    client.must({"cmd": "tap", "target": "btnDraw"})
    client.must({"cmd": "wait", "visible": "btnDeal", "timeout": SCENE_TIMEOUT})
    settle(client)


def roulette(client):
    enter(client, "TileRoulette", "Roulette01", "SceneRoulette")
    client.must({"cmd": "wait", "visible": "BtnReady", "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "drag", "from": "BoardChip3", "to": ROULETTE_RED, "steps": 6})
    client.must({"cmd": "drag", "from": "BoardChip2", "to": ROULETTE_SEVENTEEN, "steps": 6})
    settle(client)
    client.must({"cmd": "tap", "target": "BtnReady"})
    client.must({"cmd": "wait", "visible": "ResultBoard", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "BtnReady", "timeout": SCENE_TIMEOUT})
    settle(client)


def baccarat(client):
    enter(client, "TileBaccarat", "Baccarat01", "SceneBaccarat")
    client.must({"cmd": "wait", "visible": "btn_ready", "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "drag", "from": "chip_select3", "to": "area_banker", "steps": 8})
    settle(client)
    client.must({"cmd": "tap", "target": "btn_ready"})
    client.must({"cmd": "wait", "visible": "win_marker", "timeout": SCENE_TIMEOUT})
    client.must({"cmd": "wait", "visible": "btn_ready", "timeout": SCENE_TIMEOUT})
    settle(client)


def slots(client):
    enter(client, "TileSlots", "Slots01", "SceneSlots")
    client.must({"cmd": "wait", "visible": "btnStart", "timeout": SCENE_TIMEOUT})
    settle(client)
    client.must({"cmd": "tap", "target": "btnBetMax"})
    for _ in range(2):
        client.must({"cmd": "tap", "target": "btnStart"})
        # The last reel rests about 6.7 s after the result; the count-up takes up to 3 s more.
        client.must({"cmd": "advance", "seconds": 10.0})
    settle(client)


def texas_holdem(client):
    """A hand against the table's bots: check or call at every turn until the winner shows."""
    enter(client, "TileTexasHoldem", "TexasHoldem01", "SceneTexasHoldem")
    if not shows_within(client, "BtnCall", 60):
        raise DriverError("no turn came at the Hold'em table")
    end = time.monotonic() + 120
    while time.monotonic() < end:
        if client.send({"cmd": "wait", "visible": "Headline", "timeout": 0.1})["ok"]:
            break
        if client.send({"cmd": "wait", "visible": "BtnCall", "timeout": 0.1})["ok"]:
            client.must({"cmd": "tap", "target": "BtnCall"})
        time.sleep(0.1)
    else:
        raise DriverError("the Hold'em hand did not end")
    client.must({"cmd": "advance", "seconds": 1.0})


GAMES = {
    "videopoker": video_poker,
    "roulette": roulette,
    "baccarat": baccarat,
    "slots": slots,
    "texasholdem": texas_holdem,
}


def start_server(build, folder):
    server = subprocess.Popen(
        [os.path.join(build, "server", "lumora-server"), "--login-port", "0", "--gate-port", "0",
         "--db", os.path.join(folder, "server.db"), "--items", os.path.join(ROOT, "res", "Items.txt"),
         "--achievements", os.path.join(ROOT, "res", "Achievements.txt"), "--time-scale", "5"],
        stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "server.log"), "w"), text=True)
    first = server.stdout.readline().split()
    if len(first) != 3 or first[0] != "listening":
        server.kill()
        raise DriverError(f"the server did not start: {' '.join(first)!r}")
    return server, first[1].split("=")[1]


def record(game, build, out):
    with tempfile.TemporaryDirectory(prefix="lumora-record-") as folder:
        data = os.path.join(folder, "data")
        os.mkdir(data)
        with open(os.path.join(data, "device-id"), "w") as identity:
            identity.write(DEVICE_ID + "\n")
        server, port = start_server(build, folder)
        if os.path.exists(out):
            os.remove(out)
        client = Client(os.path.join(build, "platform", "desktop", "lumora"),
                        ["--headless", "--virtual-time", "--lang", "en", "--data-dir", data,
                         "--server-ip", "ws://127.0.0.1", "--server-port", port, "--record", out])
        try:
            client.must({"cmd": "wait", "scene": "SceneLobby", "timeout": SCENE_TIMEOUT})
            settle(client)
            GAMES[game](client)
            leave_room(client)
            return client.quit()
        finally:
            client.kill()
            server.terminate()
            server.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game", choices=sorted(GAMES) + ["all"], help="a game, or all of them")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "run"),
                        help="the build folder whose lumora and lumora-server record (build/run)")
    parser.add_argument("--out", help="the recording of one game (tests/replay/sessions/GAME.jsonl)")
    args = parser.parse_args()
    games = sorted(GAMES) if args.game == "all" else [args.game]
    if args.out and len(games) > 1:
        parser.error("--out names the recording of one game")
    for game in games:
        out = os.path.abspath(args.out or os.path.join(HERE, "sessions", game + ".jsonl"))
        try:
            status = record(game, args.build, out)
        except DriverError as error:
            print(f"record: {game}: {error}", file=sys.stderr)
            return 1
        if status != 0:
            return status
        print(f"record: {out} ({os.path.getsize(out)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
