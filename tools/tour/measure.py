#!/usr/bin/env python3
"""Figures of the headless client against a running sandbox server: frame time of the login
scene and of the lobby (CPU per frame in real time, every frame drawn off-screen; and logic
alone in virtual time), time from process start to the login scene, resident memory in the
lobby. Use a Release build.

    tools/tour/measure.py --client build/run/platform/desktop/lumora --server-port 7001
"""

import argparse
import os
import shutil
import tempfile
import time

from lumora_driver import Client

FRAMES_PER_SECOND = 60
SAMPLE_SECONDS = 3.0
CLOSED_PORT = "1"  # nothing listens there: the login scene stays, showing the failure


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def client_args(data, port):
    return ["--headless", "--data-dir", data, "--server-ip", "ws://127.0.0.1", "--server-port", port]


def drawn_frame_ms(client):
    """CPU per frame over a few seconds of real time; each frame is drawn off-screen."""
    pid = client.process.pid
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    client.must({"cmd": "advance", "seconds": SAMPLE_SECONDS})
    elapsed = time.monotonic() - start
    return (cpu_seconds(pid) - start_cpu) * 1000 / (elapsed * FRAMES_PER_SECOND)


def logic_frame_us(client):
    """Wall time per frame of a virtual-time advance: the frame's logic without drawing."""
    start = time.monotonic()
    client.must({"cmd": "advance", "seconds": SAMPLE_SECONDS})
    return (time.monotonic() - start) * 1e6 / (SAMPLE_SECONDS * FRAMES_PER_SECOND)


def measure_scene(program, data, port, scene):
    figures = {}
    for virtual in (False, True):
        fresh = tempfile.mkdtemp(dir=data)
        client = Client(program, client_args(fresh, port) + (["--virtual-time"] if virtual else []))
        client.must({"cmd": "wait", "scene": scene, "timeout": 30})
        client.send({"cmd": "wait", "idle": True, "timeout": 5})
        if virtual:
            figures["logic us/frame"] = logic_frame_us(client)
        else:
            figures["drawn ms/frame"] = drawn_frame_ms(client)
            figures["resident MiB"] = resident_mib(client.process.pid)
        client.quit()
    return figures


def start_to_login_virtual(program, data):
    """Process start to the login scene when the splash costs only its frames' logic."""
    fresh = tempfile.mkdtemp(dir=data)
    start = time.monotonic()
    client = Client(program, client_args(fresh, CLOSED_PORT) + ["--virtual-time"])
    client.must({"cmd": "wait", "scene": "SceneLogin", "timeout": 10})
    elapsed = time.monotonic() - start
    client.quit()
    return elapsed


def start_to_login(program, data):
    fresh = tempfile.mkdtemp(dir=data)
    start = time.monotonic()
    client = Client(program, client_args(fresh, CLOSED_PORT))
    first_answer = None
    while True:
        answer = client.must({"cmd": "scene"})
        first_answer = first_answer or time.monotonic() - start
        if answer["scene"] == "SceneLogin":
            break
    to_login = time.monotonic() - start
    client.quit()
    return first_answer, to_login


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", required=True)
    parser.add_argument("--server-port", required=True)
    options = parser.parse_args()
    data = tempfile.mkdtemp(prefix="lumora-measure-")
    try:
        first, login = start_to_login(options.client, data)
        print(f"start-up: first frame after {first * 1000:.0f} ms; login scene after {login:.3f} s "
              f"(the splash takes 3 s); in virtual time after "
              f"{start_to_login_virtual(options.client, data) * 1000:.0f} ms")
        for name, port, scene in (("login", CLOSED_PORT, "SceneLogin"), ("lobby", options.server_port, "SceneLobby")):
            figures = measure_scene(options.client, data, port, scene)
            print(f"{name}: " + ", ".join(f"{key} {value:.2f}" for key, value in figures.items()))
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
