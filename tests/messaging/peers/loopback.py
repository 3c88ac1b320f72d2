"""What the loopback web peers share: the request log the tests read, and serving
until the test closes the peer's standard input.
"""
import json
import os
import sys
import threading
from http.server import ThreadingHTTPServer


class RequestLog:
    """Writes each request taken as <out>/requestN.json, N counting from 1.

    A file is written aside and renamed into place, so a test that polls the
    folder never reads half a request.
    """

    def __init__(self, out):
        self.out = out
        self.count = 0
        self.lock = threading.Lock()

    def write(self, record):
        with self.lock:
            self.count += 1
            n = self.count
        tmp = os.path.join(self.out, "request%d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(tmp, os.path.join(self.out, "request%d.json" % n))


def serve(server):
    """Prints "READY <port>" for the test and serves until its standard input closes."""
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


def serve_http(handler):
    """Serves the handler class on a loopback port of its own, a thread a connection."""
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    serve(server)
