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
import os
import sys
from http.server import BaseHTTPRequestHandler

# The request log and the serving of messaging's peers.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "messaging", "peers"))
from loopback import RequestLog, serve_http  # noqa: E402

args = None
log = None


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
        log.write({"method": self.command, "path": self.path,
                   "headers": dict(self.headers.items())})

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
    global args, log
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--script", required=True)
    args = p.parse_args()
    log = RequestLog(args.out)
    serve_http(Handler)


if __name__ == "__main__":
    main()
