"""A loopback SOAP peer playing the SMS web service (sendSMS and SendSms).

A real SOAP stack (spyne) parses every envelope. Prints "READY <port>" once it
listens; each request it takes is written to <out>/requestN.json (headers, the
raw envelope and the values as spyne read them). It answers with the text
of --result. A GET (the reachability test) is answered 200. Stops when its
standard input closes.
"""
import argparse
import json
import logging
import os
import sys
import threading
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, Boolean, Unicode, rpc, ServiceBase
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

args = None
count = 0
lock = threading.Lock()
current = {}


class SmsService(ServiceBase):
    @rpc(Unicode, Unicode, Unicode, Unicode, _returns=Unicode)
    def sendSMS(ctx, account, password, mobileno, msgText):
        current["values"] = [account, password, mobileno, msgText]
        return args.result

    @rpc(Unicode, Unicode, Unicode, Unicode, Unicode, Unicode, Unicode, _returns=Boolean)
    def SendSms(ctx, account, labno, patient, mobile, tests, results, rates):
        current["values"] = [account, labno, patient, mobile, tests, results, rates]
        return True


class Quiet(WSGIRequestHandler):
    def log_message(self, *a):
        pass


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--namespace", required=True)
    p.add_argument("--result", default="Message Accepted")
    args = p.parse_args()
    logging.basicConfig(level=logging.CRITICAL)
    app = Application([SmsService], tns=args.namespace, in_protocol=Soap11(validator="lxml"),
                      out_protocol=Soap11())
    soap = WsgiApplication(app)

    def wsgi(environ, start_response):
        global count
        if environ["REQUEST_METHOD"] == "GET":
            start_response("200 OK", [("Content-Type", "text/plain")])
            return [b"service"]
        length = int(environ.get("CONTENT_LENGTH") or 0)
        body = environ["wsgi.input"].read(length)
        import io
        environ["wsgi.input"] = io.BytesIO(body)
        current.clear()
        result = soap(environ, start_response)
        data = b"".join(result)
        with lock:
            count += 1
            n = count
        record = {
            "path": environ.get("PATH_INFO", "") + "?" + environ.get("QUERY_STRING", ""),
            "content_type": environ.get("CONTENT_TYPE", ""),
            "soap_action": environ.get("HTTP_SOAPACTION", ""),
            "envelope": body.decode("utf-8"),
            "values": current.get("values"),
            "reply": data.decode("utf-8"),
        }
        tmp = os.path.join(args.out, "request%d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(tmp, os.path.join(args.out, "request%d.json" % n))
        return [data]

    server = make_server("127.0.0.1", 0, wsgi, handler_class=Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
