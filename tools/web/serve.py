#!/usr/bin/python3
"""Serves the built page: `serve.py DIR [--address 127.0.0.1] [--port 8080]`.

Only this machine reaches it unless another address is asked for (a phone on the same network needs the
machine's address on that network). Each file goes out as its precompressed copy beside it (NAME.br, NAME.gz)
when the browser accepts that encoding. A connection that stalls is closed after a time-out, and connections
beyond a cap are turned away at once, so that slow or half-sent requests cannot starve the rest."""
import argparse
import email.utils
import functools
import http.server
import mimetypes
import os
import socket
import sys
import threading
import urllib.parse

TIMEOUT_SECONDS = 10
MAX_CONNECTIONS = 64
# Best first: brotli is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
}


def content_type(name):
    extension = os.path.splitext(name)[1]
    return TYPES.get(extension) or mimetypes.guess_type(name)[0] or "application/octet-stream"


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q above 0)."""
    allowed, refused, star = set(), set(), False
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if not name:
            continue
        if name == "*":
            star = quality > 0
        elif quality > 0:
            allowed.add(name)
        else:
            refused.add(name)
    if star:
        allowed |= {coding for coding, _ in ENCODINGS} - refused
    return allowed


class CountingWriter:
    """The connection's writer, adding what goes out to the server's count."""

    def __init__(self, writer, server):
        self.writer, self.server = writer, server

    def write(self, data):
        written = self.writer.write(data)
        self.server.count_sent(len(data))
        return written

    def flush(self):
        self.writer.flush()

    def close(self):
        self.writer.close()

    @property
    def closed(self):
        return self.writer.closed


class PageHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the files of one folder, no listings, nothing outside it."""

    server_version = "flickball-serve"
    timeout = TIMEOUT_SECONDS

    def __init__(self, *args, directory, **kwargs):
        self.directory = directory
        super().__init__(*args, **kwargs)

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile, self.server)

    def handle_one_request(self):
        # A request trickled in a byte at a time keeps each read under the time-out: the request line and
        # headers must all arrive within it too.
        self.request_read = False
        timer = threading.Timer(self.timeout, self.cut_off)
        timer.start()
        try:
            super().handle_one_request()
        finally:
            timer.cancel()

    def parse_request(self):
        ok = super().parse_request()
        self.request_read = True
        return ok

    def cut_off(self):
        if not self.request_read:
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def do_GET(self):
        self.send_file(with_body=True)

    def do_HEAD(self):
        self.send_file(with_body=False)

    def resolve(self):
        """The file a request path names, None for a path no file of the folder can have."""
        raw = self.path.split("?", 1)[0].split("#", 1)[0]
        path = urllib.parse.unquote(raw, errors="strict")
        if not path.startswith("/") or any(ord(c) < 0x20 or c in "\\\x7f" for c in path):
            return None
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") or p.startswith(".") for p in parts):
            return None
        name = os.path.join(self.directory, *parts)
        if path.endswith("/") or not parts:
            name = os.path.join(name, "index.html")
        return name

    def send_file(self, with_body):
        try:
            name = self.resolve()
        except (UnicodeDecodeError, ValueError):
            name = None
        if name is None:
            self.send_error(400, "Bad path")
            return
        try:
            original = os.stat(name)
        except OSError:
            original = None
        if original is None or not os.path.isfile(name):
            self.send_error(404, "Not found")
            return
        body_name, coding = name, None
        allowed = accepted_encodings(self.headers.get("Accept-Encoding"))
        for candidate, suffix in ENCODINGS:
            try:
                packed = os.stat(name + suffix)
            except OSError:
                continue
            # A copy older than its file is from an earlier build.
            if candidate in allowed and packed.st_mtime >= original.st_mtime:
                body_name, coding = name + suffix, candidate
                break
        modified = email.utils.formatdate(original.st_mtime, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(email.utils.parsedate_to_datetime(since).timestamp()) >= int(original.st_mtime):
                    self.send_response(304)
                    self.send_header("Last-Modified", modified)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return
            except (TypeError, ValueError, OverflowError):
                pass
        try:
            with open(body_name, "rb") as f:
                size = os.fstat(f.fileno()).st_size
                self.send_response(200)
                self.send_header("Content-Type", content_type(name))
                self.send_header("Content-Length", str(size))
                self.send_header("Last-Modified", modified)
                self.send_header("Vary", "Accept-Encoding")
                if coding:
                    self.send_header("Content-Encoding", coding)
                self.end_headers()
                if with_body:
                    while chunk := f.read(64 * 1024):
                        self.wfile.write(chunk)
        except OSError:
            # Gone or unreadable between the check and the read, or the browser went away.
            self.close_connection = True

    def end_headers(self):
        # The service worker keeps the files; the server always hands out the newest.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class PageServer(http.server.ThreadingHTTPServer):
    """A thread per connection, up to `max_connections`; the next ones are closed unanswered."""

    daemon_threads = True

    def __init__(self, address, handler, max_connections=MAX_CONNECTIONS, quiet=False):
        self.slots = threading.BoundedSemaphore(max_connections)
        self.quiet = quiet
        # Bytes of every answer, headers included: what a visit costs on the wire.
        self.bytes_sent = 0
        self.count_lock = threading.Lock()
        super().__init__(address, handler)

    def count_sent(self, size):
        with self.count_lock:
            self.bytes_sent += size

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        # A stalled or dropped connection is the client's business: one line, no traceback.
        if self.quiet:
            return
        error = sys.exc_info()[1]
        reason = "timed out" if isinstance(error, TimeoutError) else str(error) or type(error).__name__
        print(f"web-serve: {client_address[0]}: {reason}", file=sys.stderr, flush=True)


class QuietPageHandler(PageHandler):
    def log_message(self, *args):
        pass


def make_server(directory, address="127.0.0.1", port=0, timeout=TIMEOUT_SECONDS,
                max_connections=MAX_CONNECTIONS, quiet=False):
    """The server of `directory` on address:port (0: a free port), not yet serving."""
    base = QuietPageHandler if quiet else PageHandler
    handler_class = type("Handler", (base,), {"timeout": timeout})
    handler = functools.partial(handler_class, directory=os.path.abspath(directory))
    return PageServer((address, port), handler, max_connections, quiet)


def main():
    parser = argparse.ArgumentParser(description="Serve the flickball page.")
    parser.add_argument("directory")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    try:
        server = make_server(args.directory, args.address, args.port)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on {args.address}:{args.port}: {e.strerror}")
    print(f"flickball: http://{args.address}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
