#!/usr/bin/python3
"""The golden runs: both pilots played to the goal must give exactly the figures pinned in runs.json (segment
times, flicks, frames, and the hash of the physics state at the goal), on every platform and build.

    golden_run.py GAME            compare; GAME is build/flickball (any build) or a node build's flickball.js
    golden_run.py GAME --update   write this run's figures into runs.json: a change that moves them is a
                                  decision, made visible in the same commit"""
import json
import os
import re
import subprocess
import sys
import tempfile

PINNED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs.json")
GOAL = "【Goal】C"
PASS = re.compile(r"^\d+\tlog\t名称\[CheckPoint_(\d+)\] TIME\[([^]]*)\]$", re.M)
FLICK = re.compile(r"^\d+\tlog\t★★★OnFlickComplete ", re.M)


def play(game, args, work):
    log, snapshot = os.path.join(work, "run.log"), os.path.join(work, "run.json")
    command = (["node"] if game.endswith(".js") else []) + [
        game, "--headless", *args, "--until", GOAL, "--seconds", "900", "--data-dir",
        os.path.join(work, "data"), "--log", log, "--snapshot", snapshot]
    done = subprocess.run(command, capture_output=True, text=True, timeout=1800)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)}: exit {done.returncode}\n{done.stderr}")
    with open(log, encoding="utf-8") as f:
        text = f.read()
    with open(snapshot, encoding="utf-8") as f:
        state = json.load(f)
    return {
        "args": args,
        "frames": state["frame"],
        "flicks": len(FLICK.findall(text)),
        "segments": [f"{number} {time}" for number, time in PASS.findall(text)],
        "physics": state["physics"],
    }


def main():
    game, update = sys.argv[1], "--update" in sys.argv[2:]
    with open(PINNED, encoding="utf-8") as f:
        pinned = json.load(f)
    failures = []
    for name, expected in pinned.items():
        with tempfile.TemporaryDirectory() as work:
            got = play(game, expected["args"], work)
        if update:
            pinned[name] = got
            continue
        for key in ("frames", "flicks", "segments", "physics"):
            if got[key] != expected[key]:
                failures.append(f"{name}: {key} is {got[key]}, pinned {expected[key]}")
        print(f"{name}: {got['frames']} frames, {got['flicks']} flicks, {len(got['segments'])} passes, "
              f"physics {got['physics']['hash']}")
    if update:
        with open(PINNED, "w", encoding="utf-8") as f:
            json.dump(pinned, f, ensure_ascii=False, indent=2)
            f.write("\n")
        print(f"pinned in {PINNED}")
    if failures:
        print("\n".join(failures), file=sys.stderr)
        print(f"if the change is meant, re-pin: {sys.argv[0]} {game} --update", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
