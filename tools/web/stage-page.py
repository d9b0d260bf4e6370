#!/usr/bin/python3
"""Copies the page's own files next to the built game, writes the service worker's list of files, and puts a
compressed copy beside each file for the server to send instead (NAME.gz, and NAME.br with Debian's brotli).

    stage-page.py PAGE_DIR OUT_DIR

sw.js in PAGE_DIR names its cache "@VERSION@" and its files "@FILES@"; the version is a hash of every
file it caches, so each new build replaces the cache of the last."""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = (".gz", ".br")


def compress(path):
    """NAME.gz and NAME.br beside NAME, each only where it is smaller (a PNG is compressed already)."""
    made = os.path.getmtime(path)
    if all(os.path.exists(path + s) and os.path.getmtime(path + s) >= made for s in COMPRESSED):
        return
    with open(path, "rb") as f:
        data = f.read()
    copies = {".gz": gzip.compress(data, compresslevel=9, mtime=0)}
    brotli = shutil.which("brotli")
    if brotli:
        copies[".br"] = subprocess.run([brotli, "--best", "--stdout", path], check=True,
                                       stdout=subprocess.PIPE).stdout
    for suffix in COMPRESSED:
        copy = path + suffix
        if suffix in copies and len(copies[suffix]) < len(data):
            with open(copy + ".part", "wb") as f:
                f.write(copies[suffix])
            os.replace(copy + ".part", copy)
        elif os.path.exists(copy):
            os.remove(copy)


def main(page_dir, out_dir):
    for name in os.listdir(page_dir):
        if name != "sw.js":
            shutil.copy2(os.path.join(page_dir, name), os.path.join(out_dir, name))
    files = sorted(
        name for name in os.listdir(out_dir)
        if os.path.isfile(os.path.join(out_dir, name)) and name != "sw.js" and not name.startswith(".")
        and not name.endswith(COMPRESSED)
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
    for name in files + ["sw.js"]:
        compress(os.path.join(out_dir, name))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stage-page.py PAGE_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
