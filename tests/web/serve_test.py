#!/usr/bin/python3
"""`make web-serve`'s server on a small folder: precompressed files by Accept-Encoding, bad paths, stalled
and surplus connections.

    serve_test.py"""
import contextlib
import gzip
import io
import os
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import serve  # noqa: E402

PAGE = b"<!doctype html><title>flickball</title>" + b"x" * 4000


class Served(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="flickball-serve-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        for name, data in (("index.html", PAGE), ("index.html.gz", gzip.compress(PAGE)),
                           ("index.html.br", b"brotli bytes"), ("game.wasm", b"\0asm" * 100)):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        self.errors = io.StringIO()
        stderr = contextlib.redirect_stderr(self.errors)
        stderr.__enter__()
        self.addCleanup(stderr.__exit__, None, None, None)
        self.start()

    def start(self, timeout=serve.TIMEOUT_SECONDS, max_connections=serve.MAX_CONNECTIONS):
        self.server = serve.make_server(self.dir, timeout=timeout, max_connections=max_connections)
        thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(self.server.server_close)
        self.addCleanup(self.server.shutdown)

    def connect(self):
        return socket.create_connection(self.server.server_address, timeout=5)

    def request(self, target, headers=()):
        """Status, headers (lower-case names) and body of one raw request."""
        with self.connect() as s:
            s.sendall(f"GET {target} HTTP/1.1\r\nHost: x\r\n".encode("latin-1") +
                      b"".join(h.encode("latin-1") + b"\r\n" for h in headers) + b"\r\n")
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
        head, _, body = answer.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        fields = dict((k.lower(), v.strip()) for k, _, v in (line.partition(":") for line in lines[1:]))
        return int(lines[0].split()[1]), fields, body

    def test_each_file_goes_out_in_the_best_encoding_the_browser_accepts(self):
        cases = [
            (None, None),
            ("gzip, deflate", "gzip"),
            ("gzip, deflate, br", "br"),
            ("br;q=0, gzip", "gzip"),
            ("gzip;q=0", None),
            ("identity", None),
            ("*", "br"),
            ("*, br;q=0", "gzip"),
        ]
        for accept, coding in cases:
            with self.subTest(accept):
                status, fields, body = self.request("/", [f"Accept-Encoding: {accept}"] if accept else [])
                self.assertEqual(status, 200)
                self.assertEqual(fields.get("content-encoding"), coding)
                self.assertEqual(fields["content-type"], "text/html")
                self.assertEqual(fields["vary"], "Accept-Encoding")
                self.assertEqual(int(fields["content-length"]), len(body))
                decoded = gzip.decompress(body) if coding == "gzip" else body
                self.assertEqual(decoded, b"brotli bytes" if coding == "br" else PAGE)
        status, fields, body = self.request("/game.wasm", ["Accept-Encoding: gzip, br"])
        self.assertEqual((status, fields["content-type"], fields.get("content-encoding")),
                         (200, "application/wasm", None))

    def test_a_copy_older_than_its_file_is_not_sent(self):
        stamp = time.time()
        os.utime(os.path.join(self.dir, "index.html.gz"), (stamp - 60, stamp - 60))
        os.utime(os.path.join(self.dir, "index.html"), (stamp, stamp))
        status, fields, body = self.request("/index.html", ["Accept-Encoding: gzip"])
        self.assertEqual((status, fields.get("content-encoding"), body), (200, None, PAGE))

    def test_bad_paths_get_400_and_no_traceback(self):
        for target in ["/index.html%00", "/%00", "/a\x01b", "/%ff", "/..%2findex.html", "/.hidden",
                       "/a%5cb", "*"]:
            with self.subTest(target):
                self.assertEqual(self.request(target)[0], 400)
        for target in ["/missing", "/index.html/", "/index.html.gz.gz"]:
            with self.subTest(target):
                self.assertEqual(self.request(target)[0], 404)
        self.assertNotIn("Traceback", self.errors.getvalue())

    def test_a_stalled_request_is_cut_off_and_the_server_answers_the_next(self):
        self.server.shutdown()
        self.start(timeout=0.5)
        stalled = [self.connect() for _ in range(3)]
        stalled[0].sendall(b"GET / HTTP/1.1\r\n")
        # A byte at a time, each within the time-out.
        trickle = stalled[1]
        started = time.time()
        trickle.settimeout(0.2)
        closed = False
        for byte in b"GET / HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"y" * 100:
            try:
                trickle.sendall(bytes([byte]))
                if trickle.recv(1) == b"":
                    closed = True
                    break
            except socket.timeout:
                pass
            except OSError:
                closed = True
                break
        self.assertTrue(closed, "a trickled request held its connection")
        self.assertLess(time.time() - started, 3)
        for s in (stalled[0], stalled[2]):
            s.settimeout(3)
            self.assertEqual(s.recv(1024), b"", "a half-sent or silent connection was answered")
        for s in stalled:
            s.close()
        self.assertEqual(self.request("/")[0], 200)
        self.assertNotIn("Traceback", self.errors.getvalue())

    def test_connections_beyond_the_cap_are_closed_at_once(self):
        self.server.shutdown()
        self.start(timeout=2, max_connections=4)
        held = [self.connect() for _ in range(4)]
        time.sleep(0.2)
        with self.connect() as extra:
            started = time.time()
            self.assertEqual(extra.recv(1024), b"")
            self.assertLess(time.time() - started, 1)
        for s in held:
            s.close()
        time.sleep(0.2)
        self.assertEqual(self.request("/")[0], 200)


if __name__ == "__main__":
    unittest.main()
