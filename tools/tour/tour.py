#!/usr/bin/env python3
"""The headless tour: runs the client against a running sandbox server through the screens
that exist (splash, login by device, the lobby) and writes a screenshot of each into the
output folder. Arguments after "--" go to the client unchanged (server address, data folder).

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
    print(f"tour: {name:<8} {path}", flush=True)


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
    client.send({"cmd": "wait", "idle": True, "timeout": 5})
    screenshot(client, out, "4-lobby")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", required=True, help="the lumora program")
    parser.add_argument("--out", default="out", help="folder for the screenshots (out)")
    parser.add_argument("client_args", nargs="*", help="more arguments for the client, after --")
    options = parser.parse_args()

    os.makedirs(options.out, exist_ok=True)
    client = Client(options.client, ["--headless", "--virtual-time", *options.client_args])
    try:
        tour(client, options.out)
        status = client.quit()
    except DriverError as error:
        print(f"tour: {error}", file=sys.stderr)
        client.kill()
        return 1
    print(f"tour: screenshots in {os.path.abspath(options.out)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
