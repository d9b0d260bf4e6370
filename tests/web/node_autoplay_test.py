#!/usr/bin/python3
"""The whole game under node: the headless autoplay run in wasm reaches the goal with 26 timed records, and
the same input gives the same log twice on this platform.

    node_autoplay_test.py BUILD/web-node/flickball.js"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

GAME = None


def run(work, name, *args):
    log = os.path.join(work, name + ".log")
    snapshot = os.path.join(work, name + ".json")
    done = subprocess.run(
        ["node", GAME, "--headless", "--autoplay", "--seconds", "600", "--data-dir",
         os.path.join(work, "data-" + name), "--log", log, "--snapshot", snapshot, *args],
        capture_output=True, text=True, timeout=600)
    with open(log, encoding="utf-8") as f:
        log_text = f.read()
    with open(snapshot, encoding="utf-8") as f:
        state = json.load(f)
    return done, log_text, state


class NodeAutoplay(unittest.TestCase):
    def test_reaches_the_goal_with_every_record_and_repeats_its_log(self):
        with tempfile.TemporaryDirectory() as work:
            first, log, state = run(work, "first")
            self.assertEqual(first.returncode, 0, first.stderr)
            self.assertIn("\tlog\t【Goal】C\n", log)
            self.assertEqual(state["scene"], "scene_ranking")
            for n in range(1, 27):
                self.assertEqual(state["store"].get(f"CheckPoint_{n}"), "true", n)
                self.assertRegex(state["store"].get(f"CheckPointTime_{n}", ""), r"^\d\d:\d\d\.\d\d$", n)
            second, again, _ = run(work, "second")
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertEqual(log, again)

    def test_bad_command_line_is_one_line_and_exit_2(self):
        done = subprocess.run(["node", GAME, "--headless", "--frames", "many"], capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)


if __name__ == "__main__":
    GAME = sys.argv.pop(1)
    unittest.main()
