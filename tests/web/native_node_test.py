#!/usr/bin/python3
"""The same input gives the same game natively and in wasm: both pilots and three recorded input scripts,
played by the desktop binary and under node, write the same log and the same final snapshot.

    native_node_test.py NATIVE_GAME NODE_GAME.js"""
import difflib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

NATIVE = NODE = None
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = os.path.join(SOURCE, "tests")

RUNS = {
    "keys pilot": ["--autoplay", "--seconds", "600"],
    "touch pilot": ["--platform", "android", "--autoplay", "touch", "--seconds", "900"],
    "nine checkpoints": ["--scene", "scene_01", "--frames", "4300", "--input",
                         os.path.join(SCRIPTS, "game", "course", "first_nine_checkpoints.txt")],
    "touch flicks": ["--platform", "android", "--scene", "scene_01", "--frames", "4000", "--input",
                     os.path.join(SCRIPTS, "web", "scripts", "touch_flicks.txt")],
    "screens and keys": ["--frames", "2700", "--input",
                         os.path.join(SCRIPTS, "web", "scripts", "screens_and_keys.txt")],
}


def play(command, args, work):
    """One run in WORK, whose paths are the same for both platforms."""
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    log, snapshot = os.path.join(work, "run.log"), os.path.join(work, "run.json")
    done = subprocess.run([*command, "--headless", *args, "--data-dir", data, "--log", log,
                           "--snapshot", snapshot], capture_output=True, text=True, timeout=900)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} {' '.join(args)}: exit {done.returncode}\n{done.stderr}")
    with open(log, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with open(snapshot, encoding="utf-8") as f:
        state = json.load(f)
    return lines, state


class NativeAndNode(unittest.TestCase):
    def test_every_run_gives_the_same_log_and_snapshot(self):
        for name, args in RUNS.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                native_log, native_state = play([NATIVE], args, work)
                node_log, node_state = play(["node", NODE], args, work)
                differing = [line for line in difflib.unified_diff(native_log, node_log, "native", "node",
                                                                   lineterm="", n=0)]
                self.assertEqual(differing, [], "\n".join(differing[:40]))
                self.assertGreater(len(native_log), 100)
                native_text = json.dumps(native_state, indent=1, sort_keys=True).splitlines()
                node_text = json.dumps(node_state, indent=1, sort_keys=True).splitlines()
                differing = list(difflib.unified_diff(native_text, node_text, "native", "node", lineterm="", n=0))
                self.assertEqual(differing, [], "\n".join(differing[:40]))
                print(f"{name}: {len(native_log)} log lines, {len(native_text)} snapshot lines, "
                      "no difference", file=sys.stderr)


if __name__ == "__main__":
    NATIVE, NODE = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
