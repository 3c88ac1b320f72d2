"""A loopback web site of the program's updates, for the update download's tests.

Prints "READY <port>" once it listens. It serves, from the folder --script:
"/" with the status in root_status.txt (200 when missing); "/copyCorvantisExe.exe"
with the bytes of copier.bin, the status in status.txt (200 or 206) and a
Content-Length by length.txt: "exact" (when missing), "more" (100 bytes more than
sent) or "none" (no length, the connection closed after the body); and
"/copyCorvantisExe.exe.sig" with copier.sig (404 when missing). Each request is
written to <out>/requestN.json: method, path, headers. Stops when its standard
input closes.
"""
import argparse
import json
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
count = 0
lock = threading.Lock()


def script(name, default=None):
    path = os.path.join(args.script, name)
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def record(self):
        global count
        with lock:
            count += 1
            n = count
        rec = {"method": self.command, "path": self.path, "headers": dict(self.headers.items())}
        tmp = os.path.join(args.out, "request%d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(rec, f)
        os.rename(tmp, os.path.join(args.out, "request%d.json" % n))

    def plain(self, status, data=b""):
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.record()
        if self.path == "/":
            return self.plain(int(script("root_status.txt", b"200")))
        if self.path.endswith(".sig"):
            sig = script("copier.sig")
            return self.plain(404) if sig is None else self.plain(200, sig)
        data = script("copier.bin", b"")
        status = int(script("status.txt", b"200"))
        length = (script("length.txt", b"exact") or b"exact").strip()
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if status == 206:
            self.send_header("Content-Range", "bytes 0-%d/%d" % (len(data) - 1, len(data)))
        if length == b"exact":
            self.send_header("Content-Length", str(len(data)))
        elif length == b"more":
            self.send_header("Content-Length", str(len(data) + 100))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)
        if length != b"exact":
            self.wfile.flush()
            self.close_connection = True


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--script", required=True)
    args = p.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
