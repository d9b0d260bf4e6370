#!/usr/bin/python3
"""Copies the page's own files next to the built game and writes the service worker's list of files.

    stage-page.py PAGE_DIR OUT_DIR

sw.js in PAGE_DIR names its cache "@VERSION@" and its files "@FILES@"; the version is a hash of every
file it caches, so each new build replaces the cache of the last."""
import hashlib
import json
import os
import shutil
import sys


def main(page_dir, out_dir):
    for name in os.listdir(page_dir):
        if name != "sw.js":
            shutil.copy2(os.path.join(page_dir, name), os.path.join(out_dir, name))
    files = sorted(
        name for name in os.listdir(out_dir)
        if os.path.isfile(os.path.join(out_dir, name)) and name != "sw.js" and not name.startswith(".")
    )
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(out_dir, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(page_dir, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    entries = ["./"] + ["./" + name for name in files]
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(entries))
    with open(os.path.join(out_dir, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stage-page.py PAGE_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
