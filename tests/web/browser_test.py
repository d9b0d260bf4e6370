#!/usr/bin/python3
"""The page in Debian's headless Chromium (software GL), driven over the DevTools protocol on 127.0.0.1 as
a phone: 412 x 732 CSS pixels at ratio 2, touch events.

    browser_test.py BUILD/web"""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
import zlib

import websocket

PAGE_DIR = None
WIDTH, HEIGHT, RATIO = 412, 732, 2
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
                  "--remote-debugging-address=127.0.0.1", "--autoplay-policy=no-user-gesture-required"]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """The built page on 127.0.0.1 at a free port."""

    def __init__(self):
        handler = functools.partial(QuietHandler, directory=PAGE_DIR)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def png_pixels(data):
    """RGB(A) rows of an 8-bit PNG without interlacing, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


class Browser:
    """One Chromium on a profile directory, one page, and the page's console lines."""

    def __init__(self, profile):
        self.profile = profile
        command = [shutil.which("chromium") or "chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        self.process = subprocess.Popen(command + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        port = None
        while not port:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.1)
            if os.path.exists(port_file):
                with open(port_file, encoding="utf-8") as f:
                    port = f.read().split("\n")[0].strip()
        target = None
        while target is None and time.time() < deadline:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json") as answer:
                target = next((t for t in json.load(answer) if t["type"] == "page"), None)
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=RATIO, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note(message)

    def note(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))

    def pump(self, seconds):
        self.ws.settimeout(0.05)
        end = time.time() + seconds
        while time.time() < end:
            try:
                self.note(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.ws.settimeout(60)

    def wait_for(self, text, seconds=60, since=0):
        end = time.time() + seconds
        while time.time() < end:
            if any(text in line for line in self.console[since:]):
                return True
            self.pump(0.1)
        return False

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                         returnByValue=True)["result"].get("value")

    def open(self, url):
        self.console = []
        self.call("Page.navigate", url=url)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.1):
        self.touch("touchStart", x, y)
        self.pump(hold)
        self.touch("touchEnd", x, y)

    def screenshot(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return png_pixels(data)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# Where a design position is, in CSS pixels of the phone viewport (design 480 x 800 fitted inside it).
def design_to_css(x, y):
    scale = min(WIDTH / 480, HEIGHT / 800)
    return WIDTH / 2 + x * scale, HEIGHT / 2 - y * scale


class PhonePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.work = tempfile.mkdtemp(prefix="flickball-browser-")
        cls.profile = os.path.join(cls.work, "profile")
        os.makedirs(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def start(self, query="?arg=--log&arg=/dev/stdout"):
        browser = Browser(self.profile)
        self.addCleanup(browser.close)
        started = time.time()
        browser.open(self.server.url + query)
        self.assertTrue(browser.wait_for("login:"), "\n".join(browser.console[-20:]))
        return browser, started

    def title_drawn(self, browser):
        width, height, channels, rows = browser.screenshot()
        self.assertEqual((width, height), (WIDTH * RATIO, HEIGHT * RATIO))
        colours = set()
        for y in range(0, height, 16):
            row = rows[y]
            for x in range(0, width, 16):
                colours.add(row[x * channels:x * channels + 3])
        return len(colours)

    def test_title_is_drawn_and_a_tap_on_start_enters_the_course(self):
        browser, started = self.start()
        deadline = time.time() + 30
        while self.title_drawn(browser) < 8 and time.time() < deadline:
            browser.pump(0.2)
        self.assertGreaterEqual(self.title_drawn(browser), 8, "the title is not drawn")
        print(f"navigation to drawn title: {time.time() - started:.2f} s", file=sys.stderr)

        # A fresh profile is a first start: the controls card covers the title until it is closed.
        x, y = design_to_css(0, -300)
        browser.tap(x, y)
        browser.pump(1.0)

        # A quick tap (start and end within one frame) still reaches the title's touch listener.
        seen = len(browser.console)
        browser.touch("touchStart", 30, 700)
        browser.touch("touchEnd", 30, 700)
        self.assertTrue(browser.wait_for("OnTouchStart", 10, seen), "\n".join(browser.console[-10:]))
        self.assertTrue(browser.wait_for("OnTouchEnd", 10, seen), "\n".join(browser.console[-10:]))

        x, y = design_to_css(0, -90)
        browser.tap(x, y)
        self.assertTrue(browser.wait_for(":処理終了:", 60), "\n".join(browser.console[-30:]))

if __name__ == "__main__":
    PAGE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
