"""Drives the lumora client through its automation driver: one JSON command per line on its
standard input, one JSON answer per line on its standard output."""

import json
import subprocess


class DriverError(RuntimeError):
    pass


class Client:
    def __init__(self, program, args):
        self.process = subprocess.Popen(
            [program, "--control", "stdio", *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, command):
        """The answer to one command, a dict that always has "ok"."""
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise DriverError(f"the client ended (status {self.process.wait()}) before answering {command}")
        try:
            return json.loads(line)
        except json.JSONDecodeError:
            raise DriverError(f"the client answered {command} with {line.strip()!r}, which is not JSON") from None

    def must(self, command):
        """The answer to a command that has to succeed."""
        answer = self.send(command)
        if not answer["ok"]:
            raise DriverError(f"{command} failed: {answer['error']}")
        return answer

    def quit(self):
        if self.process.poll() is None:
            self.send({"cmd": "quit"})
        return self.process.wait(timeout=10)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
