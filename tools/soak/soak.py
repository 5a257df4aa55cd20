#!/usr/bin/env python3
"""The soak: the headless tour of every screen and game, looped against a sandbox server of its
own until the client's virtual clock has run the given minutes, with the memory of both
programs and the cost of every frame tracked. Use a Release build.

Each lap starts and ends in the lobby; memory is compared there, at the end of the first lap
after the warm-up and at the end of the last one. A frame's cost is the processor time the
client's main thread spent on it: its logic, since virtual time draws a picture only for a
screenshot, between frames. The soak fails, with one line that says why, when a frame is over
the budget or memory grew after the warm-up by more than the tolerance.

    tools/soak/soak.py --client build/run/platform/desktop/lumora \\
        --server build/run/server/lumora-server --minutes 30
"""

import argparse
import collections
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tour"))

import tour  # noqa: E402
from lumora_driver import Client, DriverError  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MIB = 1 << 20
FRAME_BUDGET_MS = 1000 / 60
# The frame that builds and enters a new screen runs behind the switch scene's loading
# picture, drawn just before it; a player sees a still picture for this long, not a stutter.
SCENE_CHANGE_BUDGET_MS = 100
# The renderer keeps its copy of each picture drawn in the last 120 drawn frames; in virtual
# time only the screenshots draw, about 30 a lap, so its copies stop adding up after four laps
# (some 9 minutes). Caches of fonts, textures and layouts fill in the first lap.
WARM_UP_MINUTES = 10
# Enough that a soak of any length never runs out of chips to bet.
STARTING_CHIPS = 10**9


# One frame's processor time, whether a new scene took over in it, and where the tour was:
# the lap, the visit, the command that ran it and the clock when that command ended.
Frame = collections.namedtuple("Frame", "ms new_scene lap step command clock")


class ProbedClient(Client):
    """A client whose frames are each kept with the command and the tour step that ran them,
    and whose memory is read after every command that ran frames."""

    def __init__(self, program, args):
        super().__init__(program, args)
        self.step = "start"
        self.lap = 0
        self.clock = 0.0
        self.frames = []
        self.memory = None
        self.probe()

    def send(self, command):
        answer = super().send(command)
        if command["cmd"] in ("advance", "wait"):
            self.clock = answer.get("time", self.clock)
            self.probe(command)
        return answer

    def probe(self, command=None):
        stats = super().send({"cmd": "stats"})
        if not stats["ok"]:
            raise DriverError(f"the client cannot report its costs: {stats['error']}")
        label = json.dumps(command) if command else ""
        changes = set(stats["scene_changes"])
        self.frames.extend(Frame(ms, i in changes, self.lap, self.step, label, self.clock)
                           for i, ms in enumerate(stats["frames"]))
        self.memory = {"resident": stats["resident"], "heap": stats["heap"]}


def proc_kib(pid, path, key):
    """A "Key: N kB" figure of /proc/PID/status or /proc/PID/smaps_rollup, in bytes."""
    with open(f"/proc/{pid}/{path}") as text:
        for line in text:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    return None


class SandboxServer:
    """lumora-server on free loopback ports, its database and log in `folder`."""

    def __init__(self, program, folder):
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [program, "--login-port", "0", "--gate-port", "0", "--db", os.path.join(folder, "server.db"),
             "--items", os.path.join(REPO, "res", "Items.txt"),
             "--achievements", os.path.join(REPO, "res", "Achievements.txt"),
             "--starting-chips", str(STARTING_CHIPS)],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening login="):
            self.stop()
            raise DriverError(f"the server did not report its ports (see {self.log_path}): {line.strip()!r}")
        self.login_port = line.split()[1].split("=")[1]

    def memory(self):
        pid = self.process.pid
        return {"resident": proc_kib(pid, "status", "VmRSS"), "anonymous": proc_kib(pid, "smaps_rollup", "Anonymous")}

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=20)
        self.log.close()


class Sample:
    """Both programs' memory at the end of a lap."""

    def __init__(self, lap, clock, real, client, server):
        self.lap, self.clock, self.real = lap, clock, real
        self.figures = {
            "client resident": client["resident"],
            "client heap": client["heap"],
            "server resident": server["resident"],
            "server anonymous": server["anonymous"],
        }

    def line(self):
        known = ", ".join(f"{name} {value / MIB:.1f} MiB" for name, value in self.figures.items() if value is not None)
        return f"lap {self.lap:>3} at {minutes(self.clock)} virtual, {minutes(self.real)} real: {known}"


def minutes(seconds):
    return f"{int(seconds // 60)}:{int(seconds % 60):02d}"


def run_laps(client, server, options, started):
    """The opening once, then laps of the lobby round until the clock has run the minutes.
    Returns the sample at the end of each lap."""
    for folder in ("opening", "lap"):
        os.makedirs(os.path.join(options.out, folder), exist_ok=True)
    client.step = "opening"
    tour.opening(client, tour.Screenshots(os.path.join(options.out, "opening"), quiet=True))
    samples = []
    while not samples or client.clock < options.minutes * 60:
        client.lap += 1
        # Each lap's pictures take the place of the previous lap's.
        shots = tour.Screenshots(os.path.join(options.out, "lap"), quiet=True)
        for visit in tour.LOBBY_ROUND:
            client.step = visit.__name__
            visit(client, shots)
        client.step = "lap end"
        client.send({"cmd": "wait", "idle": True, "timeout": 5})
        # The driver keeps the packets sent and the sounds started until asked: not the client's
        # memory, so they are taken before it is measured.
        client.must({"cmd": "sent"})
        client.must({"cmd": "sounds"})
        samples.append(Sample(client.lap, client.clock, time.monotonic() - started, client.memory, server.memory()))
        print("soak: " + samples[-1].line(), flush=True)
    return samples


def frame_report(frames, budget_ms, what):
    """Median, 99th percentile and the worst frames, and the line that fails the soak if one
    is over the budget."""
    if not frames:
        return None
    times = sorted(frame.ms for frame in frames)
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))]
    print(f"soak: {len(times)} {what}: median {statistics.median(times):.3f} ms, p99 {p99:.3f} ms, "
          f"max {times[-1]:.3f} ms (budget {budget_ms:.1f} ms)")
    worst = sorted(frames, key=lambda frame: frame.ms, reverse=True)[:5]
    for frame in worst:
        print(f"soak:   {frame.ms:7.3f} ms  lap {frame.lap} {frame.step} at {frame.clock:.1f} s, in {frame.command}")
    frame = worst[0]
    if frame.ms <= budget_ms:
        return None
    return (f"one of the {what} took {frame.ms:.1f} ms, over the {budget_ms:.1f} ms budget: lap {frame.lap}, "
            f"{frame.step}, at {frame.clock:.1f} s of virtual time, in {frame.command}")


def slope(xs, ys):
    """Least squares: a lap that happened to end with a fuller cache moves it less than it
    moves the difference of two laps."""
    mean_x, mean_y = statistics.fmean(xs), statistics.fmean(ys)
    spread = sum((x - mean_x) ** 2 for x in xs)
    return sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / spread if spread else 0.0


def growth_report(samples, options):
    """Growth from the first lap after the warm-up to the last, and the line that fails the soak
    if any figure grew beyond its tolerance."""
    warm = next((s for s in samples if s.clock >= options.warm_up * 60), samples[-1])
    end = samples[-1]
    if warm is end:
        print("soak: no lap ended after the warm-up before the last one; growth not measured")
        return None
    failure = None
    settled = [s for s in samples if s.clock >= warm.clock]
    print(f"soak: growth from lap {warm.lap} ({minutes(warm.clock)}) to lap {end.lap} ({minutes(end.clock)}), "
          f"tolerance {options.tolerance_mib} MiB; trend over those laps:")
    for name, before in warm.figures.items():
        after = end.figures[name]
        if before is None or after is None:
            continue
        grown = (after - before) / MIB
        trend = slope([s.clock for s in settled], [s.figures[name] for s in settled]) * 600 / MIB
        print(f"soak:   {name:<17} {before / MIB:8.1f} -> {after / MIB:8.1f} MiB  ({grown:+.2f} MiB; "
              f"{trend:+.2f} MiB per 10 minutes)")
        if grown > options.tolerance_mib and failure is None:
            failure = (f"the {name} grew {grown:.1f} MiB after the warm-up ({before / MIB:.1f} -> "
                       f"{after / MIB:.1f} MiB from lap {warm.lap} to lap {end.lap}), beyond the "
                       f"{options.tolerance_mib} MiB allowed")
    return failure


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", default=os.path.join(REPO, "build/run/platform/desktop/lumora"),
                        help="the lumora program (build/run's)")
    parser.add_argument("--server", default=os.path.join(REPO, "build/run/server/lumora-server"),
                        help="the lumora-server program (build/run's)")
    parser.add_argument("--minutes", type=float, default=30, help="virtual minutes of laps (30)")
    parser.add_argument("--warm-up", type=float, default=WARM_UP_MINUTES,
                        help=f"virtual minutes before memory is expected to stay flat ({WARM_UP_MINUTES:g})")
    parser.add_argument("--tolerance-mib", type=float, default=4,
                        help="growth after the warm-up allowed for each memory figure, in MiB (4)")
    parser.add_argument("--scene-change-budget-ms", type=float, default=SCENE_CHANGE_BUDGET_MS,
                        help=f"budget of a frame in which a new scene takes over ({SCENE_CHANGE_BUDGET_MS:g})")
    parser.add_argument("--lang", choices=["en", "cn"], default="en", help="the client's language (en)")
    parser.add_argument("--out", default="out/soak", help="folder for the last lap's screenshots (out/soak)")
    options = parser.parse_args()
    for program in (options.client, options.server):
        if not os.access(program, os.X_OK):
            print(f"soak: no program {program}; build it first (see the README)", file=sys.stderr)
            return 1

    work = tempfile.mkdtemp(prefix="lumora-soak-")
    server = client = None
    failed = False
    started = time.monotonic()
    try:
        server = SandboxServer(options.server, work)
        client = ProbedClient(options.client, [
            "--headless", "--virtual-time", "--lang", options.lang, "--data-dir", os.path.join(work, "client"),
            "--server-ip", "ws://127.0.0.1", "--server-port", server.login_port])
        samples = run_laps(client, server, options, started)
        client.quit()
    except DriverError as error:
        failed = True
        step = f" (lap {client.lap}, {client.step})" if client else ""
        print(f"soak: FAILED: the tour stopped{step}: {error}; the server's log is kept in {work}", file=sys.stderr)
        if client:
            client.kill()
        return 1
    finally:
        if server:
            server.stop()
        if not failed:
            shutil.rmtree(work, ignore_errors=True)

    print(f"soak: {len(samples)} laps, {minutes(client.clock)} of virtual time in "
          f"{minutes(time.monotonic() - started)} of real time")
    failures = [
        frame_report([f for f in client.frames if not f.new_scene], FRAME_BUDGET_MS, "frames"),
        frame_report([f for f in client.frames if f.new_scene], options.scene_change_budget_ms,
                     "frames with a new scene"),
        growth_report(samples, options),
    ]
    failures = [line for line in failures if line]
    if failures:
        more = f" (and {len(failures) - 1} more in the report above)" if len(failures) > 1 else ""
        print(f"soak: FAILED: {failures[0]}{more}", file=sys.stderr)
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
