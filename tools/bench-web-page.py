#!/usr/bin/python3
"""Time from navigation to the first drawn title of the page in headless Chromium, the median of three fresh
profiles: `bench-web-page.py BUILD/web`. A figure to watch, not a test."""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "web"))
from devtools import Browser, Server  # noqa: E402

RUNS = 3


def one_start(url):
    profile = tempfile.mkdtemp(prefix="flickball-bench-")
    browser = Browser(profile)
    try:
        started = time.time()
        browser.open(url)
        if not browser.wait_for_title(120):
            sys.exit("bench-web-page: the title was never drawn\n" + browser.tail())
        return time.time() - started
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench-web-page.py BUILD/web")
    server = Server(sys.argv[1])
    try:
        times = [one_start(server.url) for _ in range(RUNS)]
    finally:
        server.close()
    print(f"web page: navigation to drawn title {statistics.median(times):.2f} s "
          f"(median of {RUNS} fresh profiles; {', '.join(f'{t:.2f}' for t in times)})")


if __name__ == "__main__":
    main()
