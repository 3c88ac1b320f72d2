"""A loopback plain HTTP peer with canned replies, for the web tests of messaging.

Prints "READY <port>" once it listens. Before each answer it reads, from the
folder --script: get_status.txt (the status of a GET, 200 when missing),
post_status.txt and reply.txt (status and body of a POST or of a GET that
asks for a reply, 200 and "" when missing), and silent.txt (when present, the
connection is taken and never answered). Each request is written to
<out>/requestN.json: method, request line, headers, body. Stops when its
standard input closes.
"""
import argparse
import os
import time
from http.server import BaseHTTPRequestHandler

from loopback import RequestLog, serve_http

args = None
log = None


def script(name, default):
    try:
        with open(os.path.join(args.script, name), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return default


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def record(self, body):
        log.write({"method": self.command, "line": self.requestline, "path": self.path,
                   "headers": dict(self.headers.items()),
                   "body": body.decode("utf-8", "replace")})

    def answer(self, status, body):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def silent(self):
        if os.path.exists(os.path.join(args.script, "silent.txt")):
            time.sleep(60)
            return True
        return False

    def do_GET(self):
        self.record(b"")
        if self.silent():
            return
        if os.path.exists(os.path.join(args.script, "get_reply.txt")):
            self.answer(int(script("get_status.txt", "200")), script("get_reply.txt", ""))
        else:
            self.answer(int(script("get_status.txt", "200")), "")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        self.record(body)
        if self.silent():
            return
        self.answer(int(script("post_status.txt", "200")), script("reply.txt", ""))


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
