"""A loopback SMTP peer for the mail sender's tests.

Prints "READY <port>" once it listens; every message it takes is parsed with the
standard mail parser and written to <out>/mailN.json (envelope, headers, parts),
each attachment beside it as its own file. Stops when its standard input closes.
"""
import argparse
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            n = self.count
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        for i, part in enumerate(msg.walk()):
            if part.is_multipart():
                parts.append({"type": part.get_content_type()})
                continue
            entry = {"type": part.get_content_type(), "filename": part.get_filename()}
            if part.get_filename():
                path = os.path.join(self.out, "mail%d-part%d-%s" % (n, i, part.get_filename()))
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True))
                entry["file"] = path
            else:
                entry["text"] = part.get_content()
            parts.append(entry)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": [[k, str(v)] for k, v in msg.items()],
            "raw_headers": envelope.content.split(b"\r\n\r\n", 1)[0].decode("utf-8", "replace"),
            "parts": parts,
            "tls": session.ssl is not None,
            "authenticated": session.authenticated,
        }
        tmp = os.path.join(self.out, "mail%d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(tmp, os.path.join(self.out, "mail%d.json" % n))
        return "250 OK"


def main():
    # The refusals the tests provoke are expected; only the test's own checks speak.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL + 1)
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--implicit-tls", action="store_true")
    ap.add_argument("--starttls", action="store_true")
    ap.add_argument("--user")
    ap.add_argument("--password")
    a = ap.parse_args()

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()

    kwargs = {}
    context = None
    if a.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)
    if a.starttls:
        kwargs["tls_context"] = context
        kwargs["require_starttls"] = True
    if a.user:
        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword)
                  and auth_data.login.decode() == a.user
                  and auth_data.password.decode() == a.password)
            # Not handled: the server itself answers a refusal with 535.
            return AuthResult(success=ok, handled=False)
        kwargs["authenticator"] = authenticator
        kwargs["auth_required"] = True
        kwargs["auth_require_tls"] = bool(a.starttls or a.implicit_tls)
    ctl = Controller(Handler(a.out), hostname="127.0.0.1", port=port,
                     ssl_context=context if a.implicit_tls else None,
                     server_kwargs=kwargs)
    ctl.start()
    print("READY %d" % port, flush=True)
    sys.stdin.read()
    ctl.stop()


if __name__ == "__main__":
    main()
