#!/usr/bin/python3
"""The page in headless Chromium (software GL): time from navigation to the first drawn title, the median of
three fresh profiles; then, in one browser at a phone's 412 x 915 points and ratio 2.625, the frame rate of a
bare WebGL 2 page of the same size (clear, one lit layer: the floor), of the title and of the course while the
pilot plays, each the median of alternating stretches, and how long the course took to prepare.
`bench-web-page.py BUILD/web`. Figures to watch, not a test."""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "web"))
from devtools import Browser, Server  # noqa: E402

RUNS = 3
PHONE = (412, 915, 2.625)
STRETCH = 4.0
SETTLE = 3.0

# The plain loop of the desktop benchmark as a page: a canvas at the device's pixels, no multisampling.
BARE_PAGE = """<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; } canvas { display: block; width: 100vw;
height: 100vh; }</style><canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const gl = c.getContext('webgl2', {antialias: false});
function shader(kind, text) {
  const s = gl.createShader(kind); gl.shaderSource(s, '#version 300 es\\nprecision highp float;\\n' + text);
  gl.compileShader(s); return s;
}
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, 'out vec2 vAt; void main() { vAt = vec2(gl_VertexID & 1, ' +
  'gl_VertexID >> 1) * 2.0 - 1.0; gl_Position = vec4(vAt, 0.5, 1.0); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'in vec2 vAt; out vec4 color; void main() { vec3 n = ' +
  'normalize(vec3(vAt * 0.3, -1.0)); float l = 0.35 + 0.65 * max(dot(n, normalize(vec3(-0.4, 0.6, -0.7))), ' +
  '0.0); color = vec4(vec3(0.5, 0.6, 0.7) * l, 1.0); }'));
gl.linkProgram(p);
gl.bindVertexArray(gl.createVertexArray());
function frame() {
  gl.viewport(0, 0, c.width, c.height); gl.clearColor(0.2, 0.3, 0.4, 1.0);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); gl.enable(gl.DEPTH_TEST); gl.useProgram(p);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>"""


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


def frame_rates(game_url, bare_url):
    """Alternating stretches of the bare page, the title and the course in one browser."""
    profile = tempfile.mkdtemp(prefix="flickball-bench-")
    browser = Browser(profile, *PHONE)
    rates = {"bare": [], "title": [], "course": []}
    preparation = []
    try:
        for _ in range(RUNS):
            browser.open(bare_url)
            browser.frames(30)
            rates["bare"].append(browser.frame_rate(STRETCH))
            browser.open(game_url)
            if not browser.wait_for_title(120):
                sys.exit("bench-web-page: the title was never drawn\n" + browser.tail())
            # The page settles its 3D scene's resolution within a few seconds of slow frames.
            browser.pump(SETTLE)
            rates["title"].append(browser.frame_rate(STRETCH))
            browser.open(game_url + "?arg=--scene&arg=scene_01&arg=--autoplay&arg=--log&arg=/dev/stdout")
            if not browser.wait_for("log\tSTART", 120):
                sys.exit("bench-web-page: the course did not start\n" + browser.tail())
            started = time.time()
            if not browser.wait_for(":処理終了:", 120):
                sys.exit("bench-web-page: the course was never prepared\n" + browser.tail())
            preparation.append(time.time() - started)
            browser.pump(SETTLE)
            rates["course"].append(browser.frame_rate(STRETCH))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    return rates, preparation


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench-web-page.py BUILD/web")
    server = Server(sys.argv[1])
    bare_dir = tempfile.mkdtemp(prefix="flickball-bare-page-")
    with open(os.path.join(bare_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(BARE_PAGE)
    bare = Server(bare_dir)
    try:
        times = [one_start(server.url) for _ in range(RUNS)]
        rates, preparation = frame_rates(server.url, bare.url)
    finally:
        server.close()
        bare.close()
        shutil.rmtree(bare_dir, ignore_errors=True)
    print(f"web page: navigation to drawn title {statistics.median(times):.2f} s "
          f"(median of {RUNS} fresh profiles; {', '.join(f'{t:.2f}' for t in times)})")
    width, height, ratio = PHONE
    floor = statistics.median(rates["bare"])
    print(f"web page at {width}x{height} ratio {ratio}, frames per second, median of {RUNS} alternating "
          f"{STRETCH:.0f} s stretches (floor: a bare WebGL 2 page of the same size):")
    for name in ("bare", "title", "course"):
        figures = rates[name]
        print(f"  {name:7s} {statistics.median(figures):5.1f} fps ({min(figures):.1f}-{max(figures):.1f}), "
              f"{statistics.median(figures) / floor:.2f}x the bare page")
    print(f"  course preparation {statistics.median(preparation):.1f} s "
          f"({', '.join(f'{t:.1f}' for t in preparation)})")


if __name__ == "__main__":
    main()
