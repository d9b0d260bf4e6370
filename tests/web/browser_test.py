#!/usr/bin/python3
"""The page in Debian's headless Chromium (software GL) as a phone: play on the title and in the course,
records across a reload and a restart, the offline copy, and a browser that refuses storage.

    browser_test.py BUILD/web"""
import json
import math
import os
import random
import shutil
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
from devtools import HEIGHT, RATIO, WIDTH, Browser, Server, design_to_css  # noqa: E402

PAGE_DIR = None
LOG = "?arg=--log&arg=/dev/stdout"
STORAGE_REFUSED = "This browser keeps no records here (private mode or no storage). They stay until the page closes."
NOT_KEPT = "This browser did not promise to keep the records: it may clear them when it runs short of space."


def query(*args):
    return LOG + "".join("&arg=" + urllib.request.quote(a) for a in args)


def read_snapshot(browser, path):
    """The snapshot a run writes when it ends, read from the page's file system."""
    exists = f"typeof FS !== 'undefined' && FS.analyzePath({json.dumps(path)}).exists"
    if not browser.wait_until(exists, 60):
        raise AssertionError(f"no snapshot {path}\n{browser.tail()}")
    return json.loads(browser.evaluate(f"FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}})"))


def finger_pace(direction, rng):
    """A natural flick in CSS pixels from the middle of the screen: a move every 16 ms for 100 to 250 ms, 80 to
    200 px within 20 degrees of `direction` (Up, Left, Down, Right; CSS y grows downwards), speeding up."""
    base = {"Right": 0.0, "Up": math.pi / 2, "Left": math.pi, "Down": 3 * math.pi / 2}[direction]
    angle = base + rng.uniform(-math.pi / 9, math.pi / 9)
    along = (math.cos(angle), -math.sin(angle))
    length, moves = rng.uniform(80, 200), round(rng.uniform(0.1, 0.25) / 0.016)
    start = (WIDTH / 2 - along[0] * length / 2, HEIGHT * 0.55 - along[1] * length / 2)
    return [(start[0] + along[0] * length * (s + s * s) / 2, start[1] + along[1] * length * (s + s * s) / 2)
            for s in (k / moves for k in range(moves + 1))]


def flick(browser, direction, rng):
    """Flicks at finger pace; the completion the course logged for it, or None."""
    seen = len(browser.console)
    browser.finger(finger_pace(direction, rng), lift=rng.uniform(0.002, 0.016))
    if not browser.wait_for("★★★OnFlickComplete", 1.5, seen):
        return None
    return next(line for line in browser.console[seen:] if "★★★OnFlickComplete" in line)


def find(snapshot, path):
    return next(o for o in snapshot["objects"] if o["path"] == path)


def named(snapshot, name):
    return next(o for o in snapshot["objects"] if o["name"] == name)


class PhonePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE_DIR)
        cls.work = tempfile.mkdtemp(prefix="flickball-browser-")

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def new_profile(self):
        return tempfile.mkdtemp(dir=self.work)

    def browser(self, profile):
        browser = Browser(profile)
        self.addCleanup(browser.close)
        return browser

    def start(self, browser, url):
        browser.open(url)
        self.assertTrue(browser.wait_for("login:"), browser.tail())
        self.assertTrue(browser.wait_for_title(), "the title is not drawn\n" + browser.tail())

    def assert_seen(self, browser, text, since=0, seconds=30):
        self.assertTrue(browser.wait_for(text, seconds, since), f"no '{text}'\n{browser.tail()}")

    def wait_for_play(self, browser):
        """Taps until the course answers touches: its countdown is over."""
        deadline = time.time() + 60
        while time.time() < deadline:
            seen = len(browser.console)
            browser.touch("touchStart", WIDTH / 2, HEIGHT / 2)
            browser.frames(2)
            browser.touch("touchEnd")
            if browser.wait_for("OnTouchStart", 0.5, seen):
                # The tap opened a double tap's window; play goes on once it has closed.
                self.assert_seen(browser, "reset", seen, 10)
                return
        self.fail("the course never answered a tap\n" + browser.tail())

    def test_title_and_course_answer_taps_flicks_and_double_taps(self):
        browser = self.browser(self.new_profile())
        width, height, _, _ = browser.screenshot()
        self.assertEqual((width, height), (WIDTH * RATIO, HEIGHT * RATIO))
        started = time.time()
        self.start(browser, self.server.url + LOG)
        print(f"navigation to drawn title: {time.time() - started:.2f} s", file=sys.stderr)

        # A fresh profile is a first start: the controls card covers the title until it is closed.
        browser.tap(*design_to_css(0, -300))
        browser.pump(1.0)

        # A quick tap (start and end within one frame) still reaches the title's touch listener.
        seen = len(browser.console)
        browser.touches([("touchStart", 30, 700), ("touchEnd", 30, 700)])
        self.assert_seen(browser, "OnTouchStart", seen, 10)
        self.assert_seen(browser, "OnTouchEnd", seen, 10)

        browser.tap(*design_to_css(0, -90))
        self.assert_seen(browser, ":処理終了:", seconds=60)

        # Straight into the course, in the same browser; the run ends at the jump with a snapshot of it.
        browser.open(self.server.url + query("--scene", "scene_01", "--until", "double tap",
                                             "--snapshot", "/tmp/course.json"))
        self.assert_seen(browser, ":処理終了:", seconds=60)
        self.wait_for_play(browser)

        # An upward flick at finger pace.
        line = flick(browser, "Up", random.Random(1))
        self.assertIn("[Up]", line or "", browser.tail())

        # The double tap, while the flick rolls the ball on.
        browser.frames(12)
        seen = len(browser.console)
        browser.touches([(kind, WIDTH / 2, HEIGHT / 2)
                         for kind in ("touchStart", "touchEnd", "touchStart", "touchEnd")])
        self.assert_seen(browser, "double tap", seen, 10)

        snapshot = read_snapshot(browser, "/tmp/course.json")
        self.assertEqual(snapshot["scene"], "scene_01")
        pad = find(snapshot, "stageObject/CheckPoint_0/CheckPoint")["position"]
        ball = find(snapshot, "stageObject/Ball")["position"]
        self.assertLess(ball[2], pad[2] - 0.15, f"the ball did not roll along -z: {ball}")
        self.assertLess(abs(ball[0] - pad[0]), 0.1, f"the ball rolled sideways: {ball}")
        self.assertIn("jump", [se["clip"] for se in snapshot["audio"]["se"]])
        self.assert_no_exception(browser)

    def test_flicks_at_finger_pace_register_at_the_pages_own_frame_rate(self):
        browser = self.browser(self.new_profile())
        browser.open(self.server.url + query("--scene", "scene_01", "--ads", "fail"))
        self.assert_seen(browser, ":処理終了:", seconds=60)
        self.wait_for_play(browser)
        rate = browser.frame_rate()
        rng = random.Random(22)
        directions = ["Up", "Left", "Down", "Right"] * 5
        missed = []
        for direction in directions:
            line = flick(browser, direction, rng)
            if line is None or f"[{direction}]" not in line:
                missed.append(f"{direction}: {line}")
            # Apart enough that two flicks are never a double tap.
            browser.pump(0.4)
        registered = len(directions) - len(missed)
        print(f"flicks at finger pace: {registered}/{len(directions)} at {rate:.1f} frames/s", file=sys.stderr)
        self.assertGreaterEqual(registered, 0.95 * len(directions), "\n".join(missed) + "\n" + browser.tail())
        self.assert_no_exception(browser)

    def test_a_driver_flicking_at_finger_pace_reaches_checkpoint_3(self):
        browser = self.browser(self.new_profile())
        browser.open(self.server.url + query("--scene", "scene_01", "--ads", "fail"))
        self.assert_seen(browser, ":処理終了:", seconds=60)
        self.wait_for_play(browser)
        rng = random.Random(3)
        deadline = time.time() + 150

        def reached(n):
            return any(f"名称[CheckPoint_{n}]" in line for line in browser.console)

        # Straight on to checkpoint 2; there the course turns left. A ball that runs on past the turn falls
        # and comes back to rest on the pad, from where left flicks take it along.
        flicks = 0
        for direction, goal in (("Up", 2), ("Left", 3)):
            while not reached(goal) and time.time() < deadline:
                flick(browser, direction, rng)
                flicks += 1
                browser.pump(0.6)
        print(f"checkpoint 3 after {flicks} flicks at finger pace", file=sys.stderr)
        self.assertTrue(reached(3), browser.tail())

    def test_the_back_key_works_on_every_screen(self):
        browser = self.browser(self.new_profile())
        for scene, ready in (("scene_select", ":処理終了:"), ("scene_ranking", "[XX]CheckPoint_"),
                             ("scene_01", ":処理終了:")):
            with self.subTest(scene):
                browser.open(self.server.url + query("--scene", scene, "--ads", "fail"))
                self.assert_seen(browser, ready, seconds=60)
                seen = len(browser.console)
                browser.evaluate("history.back()")
                # The title signs in as it starts.
                self.assert_seen(browser, "login:", seen, 30)
        # On the title, back ends the game.
        self.start(browser, self.server.url + LOG)
        browser.evaluate("history.back()")
        self.assertTrue(browser.wait_until("document.getElementById('notice').textContent.startsWith('Thanks')", 30),
                        browser.tail())
        self.assert_no_exception(browser)

    def records_shown(self, browser, expected):
        """Opens the records screen for a few frames and checks the first checkpoint's row."""
        browser.open(self.server.url + query("--scene", "scene_ranking", "--frames", "20",
                                             "--snapshot", "/tmp/ranking.json"))
        snapshot = read_snapshot(browser, "/tmp/ranking.json")
        self.assertEqual(snapshot["scene"], "scene_ranking")
        self.assertEqual(named(snapshot, "DisplayData1").get("text"), expected, browser.tail())

    def test_a_record_is_shown_after_a_reload_and_a_browser_restart(self):
        profile = self.new_profile()
        browser = self.browser(profile)
        # The pilot plays by touch on the page's own store, as a player would.
        browser.open(self.server.url + query("--autoplay", "touch"))
        self.assert_seen(browser, "名称[CheckPoint_1] TIME[", seconds=180)
        line = next(line for line in browser.console if "名称[CheckPoint_1] TIME[" in line)
        recorded = line.split("TIME[")[1].split("]")[0]
        # The write reaches IndexedDB by the page's flush, before anything closes the page.
        self.assertTrue(browser.wait_until(IDB_HOLDS % json.dumps("CheckPointTime_1"), 30),
                        "the record never reached IndexedDB\n" + browser.tail())
        self.records_shown(browser, recorded)
        browser.close()

        browser = self.browser(profile)
        self.records_shown(browser, recorded)
        self.assert_no_exception(browser)

    def test_the_first_visit_takes_at_most_two_and_a_half_megabytes_on_the_wire(self):
        server = Server(PAGE_DIR)
        self.addCleanup(server.close)
        browser = self.browser(self.new_profile())
        self.start(browser, server.url + LOG)
        # Everything a first visit fetches, the service worker's copy of every file included.
        self.assertTrue(browser.wait_until("!!navigator.serviceWorker.controller", 60), browser.tail())
        print(f"first visit: {server.bytes_sent} bytes on the wire", file=sys.stderr)
        self.assertLessEqual(server.bytes_sent, 2_500_000)

    def test_a_visited_page_starts_and_draws_the_title_without_a_network(self):
        server = Server(PAGE_DIR)
        self.addCleanup(server.close)
        browser = self.browser(self.new_profile())
        self.start(browser, server.url + LOG)
        # The worker controls the page once its cache holds every file.
        self.assertTrue(browser.wait_until("!!navigator.serviceWorker.controller", 60), browser.tail())
        server.close()
        with self.assertRaises(urllib.error.URLError):
            urllib.request.urlopen(server.url, timeout=5)
        # Nor may the browser's own cache stand in for the worker's.
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        self.start(browser, server.url + LOG)
        self.assert_no_exception(browser)

    def test_refused_storage_leaves_the_game_on_a_store_in_memory_saying_so_once(self):
        browser = self.browser(self.new_profile())
        # Every text the notice shows, from the first one.
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=NOTICES)
        refusals = {
            "no IndexedDB": "Object.defineProperty(window, 'indexedDB', {value: undefined});",
            "open throws": "IDBFactory.prototype.open = () => { throw new DOMException('refused', "
                           "'SecurityError'); };",
            "open fails later": "IDBFactory.prototype.open = function () { const request = {error: "
                                "new DOMException('refused', 'InvalidStateError')}; setTimeout(() => "
                                "request.onerror({target: request, preventDefault() {}})); return request; };",
        }
        for name, source in refusals.items():
            with self.subTest(name):
                script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]
                self.start(browser, self.server.url + LOG)
                # It plays: with nothing kept, every start is a first start, and START enters the course.
                browser.tap(*design_to_css(0, -300))
                browser.pump(1.0)
                browser.tap(*design_to_css(0, -90))
                self.assert_seen(browser, ":処理終了:", seconds=60)
                self.assertEqual(browser.evaluate("window.noticesSeen"), [STORAGE_REFUSED], browser.tail())
                self.assert_no_exception(browser)
                browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    def test_the_page_asks_to_keep_the_records_and_turns_a_phone_held_on_its_side_upright(self):
        browser = self.browser(self.new_profile())
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=NOTICES)
        self.start(browser, self.server.url + LOG)
        # Granted, or refused and said so.
        answer = browser.wait_until("navigator.storage.persisted().then((kept) => kept ? 'kept' : "
                                    "window.noticesSeen.length ? window.noticesSeen.join('|') : '')", 20)
        self.assertIn(answer, ("kept", NOT_KEPT), browser.tail())
        turn = "getComputedStyle(document.getElementById('turn')).display"
        self.assertEqual(browser.evaluate(turn), "none")
        browser.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=RATIO,
                     mobile=True)
        self.assertTrue(browser.wait_until(turn + " === 'flex'", 5), "no card on a phone held on its side")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO,
                     mobile=True)
        self.assertTrue(browser.wait_until(turn + " === 'none'", 5), "the card stays when the phone is upright")
        self.assert_no_exception(browser)

    def assert_no_exception(self, browser):
        self.assertFalse([line for line in browser.console if line.startswith("exception:")], browser.tail())


# Whether a file that IDBFS keeps for the records holds the given text.
IDB_HOLDS = """new Promise((done) => {
  const open = indexedDB.open('/records');
  open.onerror = () => done(false);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(false); return; }
    const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
    all.onerror = () => { db.close(); done(false); };
    all.onsuccess = () => {
      db.close();
      done(all.result.some((file) => file.contents &&
        new TextDecoder('latin1').decode(file.contents).includes(%s)));
    };
  };
})"""

NOTICES = """window.noticesSeen = [];
new MutationObserver(() => {
  const notice = document.getElementById('notice');
  const text = notice && !notice.hidden ? notice.textContent : '';
  if (text && text !== window.noticesSeen[window.noticesSeen.length - 1]) window.noticesSeen.push(text);
}).observe(document, {subtree: true, childList: true, characterData: true, attributes: true});"""


if __name__ == "__main__":
    PAGE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
