#!/usr/bin/python3
"""Screenshots of the page in Debian's headless Chromium as a phone: the help card of a first start, the
title, the options, the records, the course and its pause menu, and the card a phone held on its side shows.

    page-screenshots.py BUILD/web OUT_DIR [WIDTHxHEIGHT]   (default 360x800, at ratio 1)"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from devtools import Browser, Server  # noqa: E402


def main(page_dir, out, size):
    width, height = (int(n) for n in size.split("x"))
    os.makedirs(out, exist_ok=True)
    server = Server(page_dir)
    profile = tempfile.mkdtemp(prefix="flickball-shots-")
    browser = Browser(profile)
    try:
        def metrics(w, h):
            browser.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1, mobile=True)
            devtools.WIDTH, devtools.HEIGHT = w, h

        def shoot(name, wait=1.5):
            browser.pump(wait)
            path = os.path.join(out, f"web_{name}.png")
            with open(path, "wb") as f:
                f.write(base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"]))
            if shutil.which("optipng"):
                subprocess.run(["optipng", "-quiet", "-o2", path], check=True)
            print(path)

        def tap(x, y):
            browser.tap(*devtools.design_to_css(x, y))

        def open_page(*args):
            browser.open(server.url + "".join(("&" if i else "?") + "arg=" + urllib.request.quote(a)
                                              for i, a in enumerate(args)))
            if not browser.wait_for_title(60):
                raise SystemExit("the page never drew\n" + browser.tail())

        metrics(width, height)
        # A new profile is a first start: the controls card comes first.
        open_page()
        shoot("help", 3.0)
        tap(0, -320)
        shoot("title")
        tap(-199, 357)
        shoot("options")
        tap(0, -320)
        open_page("--scene", "scene_ranking")
        shoot("records", 2.0)
        # Without the pilot, whose finger would take the tap on the pause button for a second finger.
        open_page("--scene", "scene_01")
        shoot("course", 10.0)
        tap(0, -342)
        shoot("pause", 1.0)
        metrics(height, width)
        open_page()
        shoot("turn", 1.0)
    finally:
        browser.close()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "360x800")
