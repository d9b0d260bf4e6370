"""Debian's headless Chromium (software GL) driven over the DevTools protocol on 127.0.0.1, as a phone:
412 x 732 CSS pixels at ratio 2, touch events. Shared by the browser test and the page benchmark."""
import base64
import json
import os
import select
import shutil
import subprocess
import threading
import time
import urllib.request
import zlib

import websocket

import serve

WIDTH, HEIGHT, RATIO = 412, 732, 2
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
                  "--remote-debugging-address=127.0.0.1", "--autoplay-policy=no-user-gesture-required"]


class Server:
    """A directory on 127.0.0.1 at a free port, served as `make web-serve` serves it, until closed."""

    def __init__(self, directory):
        self.httpd = serve.make_server(directory, quiet=True)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        if self.thread:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.thread = None

    @property
    def bytes_sent(self):
        return self.httpd.bytes_sent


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


# Where a design position is, in CSS pixels of the phone viewport (design 480 x 800 fitted inside it).
def design_to_css(x, y):
    scale = min(WIDTH / 480, HEIGHT / 800)
    return WIDTH / 2 + x * scale, HEIGHT / 2 - y * scale


# A drawn title has many colours; a blank or one-colour canvas has one or two.
TITLE_COLOURS = 8


class Browser:
    """One Chromium on a profile directory, one page, and the page's console lines."""

    def __init__(self, profile, width=WIDTH, height=HEIGHT, ratio=RATIO):
        self.profile = profile
        command = [shutil.which("chromium") or "chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        # A restart on the same profile must not read the last run's port.
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(command + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.ws = websocket.create_connection(self._page_socket(port_file), timeout=60,
                                                  suppress_origin=True)
        except Exception:
            self.process.kill()
            self.process.wait()
            raise
        self.next_id = 0
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def _page_socket(self, port_file):
        deadline = time.time() + 30
        while time.time() < deadline and self.process.poll() is None:
            time.sleep(0.1)
            if not os.path.exists(port_file):
                continue
            with open(port_file, encoding="utf-8") as f:
                port = f.read().split("\n")[0].strip()
            if not port:
                continue
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json") as answer:
                target = next((t for t in json.load(answer) if t["type"] == "page"), None)
            if target:
                return target["webSocketDebuggerUrl"]
        raise RuntimeError("chromium did not open its DevTools port")

    def call(self, method, **params):
        return self.call_all([(method, params)])[0]

    def call_all(self, calls):
        """Sends every (method, params) before reading any answer, so that the browser gets them at once."""
        first = self.next_id + 1
        for method, params in calls:
            self.next_id += 1
            self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        results = {}
        while len(results) < len(calls):
            message = json.loads(self.ws.recv())
            if first <= message.get("id", 0) <= self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{calls[message['id'] - first][0]}: {message['error']}")
                results[message["id"]] = message.get("result", {})
            else:
                self.note(message)
        return [results[i] for i in range(first, self.next_id + 1)]

    def note(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in message["params"]["args"]))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))

    def tail(self, lines=30):
        """The last console lines, for a failure message."""
        return "\n".join(self.console[-lines:])

    def pump(self, seconds):
        """Notes what the page says for a while. A timeout inside a message's read would lose the rest of
        it, so the socket is waited on and each message read whole."""
        end = time.time() + seconds
        while (left := end - time.time()) > 0:
            if select.select([self.ws.sock], [], [], min(left, 0.05))[0]:
                self.note(json.loads(self.ws.recv()))

    def wait_for(self, text, seconds=60, since=0):
        """True once a console line from index `since` on contains `text`."""
        end = time.time() + seconds
        while time.time() < end:
            if any(text in line for line in self.console[since:]):
                return True
            self.pump(0.1)
        return False

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise RuntimeError(details.get("exception", {}).get("description", details["text"]))
        return result["result"].get("value")

    def wait_until(self, expression, seconds=60):
        """The first truthy value of `expression`, polled; None when the time runs out."""
        end = time.time() + seconds
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(0.2)
        return None

    def frames(self, count=2):
        """Returns after `count` animation frames of the page, each a frame of the game."""
        self.evaluate("new Promise((done) => { let left = %d; const next = () => --left > 0 ? "
                      "requestAnimationFrame(next) : done(); requestAnimationFrame(next); })" % count)

    def frame_rate(self, seconds=2.0):
        """The page's animation frames per second over a stretch of that many seconds."""
        return self.evaluate("new Promise((done) => { let frames = 0, start = 0; const next = (now) => { "
                             "if (!start) start = now; else frames++; if (now - start < %d) "
                             "requestAnimationFrame(next); else done(frames * 1000 / (now - start)); }; "
                             "requestAnimationFrame(next); })" % int(seconds * 1000))

    def open(self, url):
        self.console = []
        self.call("Page.navigate", url=url)

    def touch(self, kind, x=0, y=0):
        self.touches([(kind, x, y)])

    def touches(self, events):
        """(kind, x, y) touch events of one finger sent together: the page handles them within one frame."""
        self.call_all([("Input.dispatchTouchEvent",
                        {"type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]})
                       for kind, x, y in events])

    def finger(self, path, every=0.016, lift=0.008):
        """One finger at its own pace, whatever the page is doing: down at the first (x, y) of `path`, a move
        to each next one `every` seconds, the lift `lift` seconds after the last move. Each event is sent on
        time and the answers are read after, as a touch screen does not wait for the page."""
        steps = [("touchStart", path[0], 0.0)] + [("touchMove", p, every * i) for i, p in enumerate(path[1:], 1)]
        steps.append(("touchEnd", path[-1], every * (len(path) - 1) + lift))
        first, start, answered = self.next_id + 1, time.time(), 0
        for kind, (x, y), at in steps:
            while (left := start + at - time.time()) > 0:
                if select.select([self.ws.sock], [], [], left)[0]:
                    answered += self._answer(first)
            self.next_id += 1
            self.ws.send(json.dumps({"id": self.next_id, "method": "Input.dispatchTouchEvent", "params": {
                "type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]}}))
        while answered < len(steps):
            answered += self._answer(first)

    def _answer(self, first):
        """Reads one message: 1 for an answer to a call from `first` on, 0 for anything else (noted)."""
        message = json.loads(self.ws.recv())
        if first <= message.get("id", 0) <= self.next_id:
            if "error" in message:
                raise RuntimeError(f"Input.dispatchTouchEvent: {message['error']}")
            return 1
        self.note(message)
        return 0

    def tap(self, x, y, hold=0.1):
        self.touch("touchStart", x, y)
        self.pump(hold)
        self.touch("touchEnd", x, y)

    def screenshot(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return png_pixels(data)

    def colours(self):
        """How many colours a grid of every 16th pixel of the page shows."""
        width, height, channels, rows = self.screenshot()
        found = set()
        for y in range(0, height, 16):
            for x in range(0, width, 16):
                found.add(rows[y][x * channels:x * channels + 3])
        return len(found)

    def wait_for_title(self, seconds=30):
        """True once the page shows the drawn title."""
        end = time.time() + seconds
        while time.time() < end:
            try:
                if self.colours() >= TITLE_COLOURS:
                    return True
            except RuntimeError:
                pass  # the navigation has not committed yet: no page to take a picture of
            self.pump(0.2)
        return False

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
