"""A loopback SOAP peer playing the SMS web service (sendSMS and SendSms).

A real SOAP stack (spyne) parses every envelope. Prints "READY <port>" once it
listens; each request it takes is written to <out>/requestN.json (headers, the
raw envelope and the values as spyne read them). It answers with the text
of --result. A GET (the reachability test) is answered 200. Stops when its
standard input closes.
"""
import argparse
import io
import logging
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, Boolean, Unicode, rpc, ServiceBase
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

from loopback import RequestLog, serve

args = None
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
    log = RequestLog(args.out)

    def wsgi(environ, start_response):
        if environ["REQUEST_METHOD"] == "GET":
            start_response("200 OK", [("Content-Type", "text/plain")])
            return [b"service"]
        length = int(environ.get("CONTENT_LENGTH") or 0)
        body = environ["wsgi.input"].read(length)
        environ["wsgi.input"] = io.BytesIO(body)
        current.clear()
        result = soap(environ, start_response)
        data = b"".join(result)
        log.write({
            "path": environ.get("PATH_INFO", "") + "?" + environ.get("QUERY_STRING", ""),
            "content_type": environ.get("CONTENT_TYPE", ""),
            "soap_action": environ.get("HTTP_SOAPACTION", ""),
            "envelope": body.decode("utf-8"),
            "values": current.get("values"),
            "reply": data.decode("utf-8"),
        })
        return [data]

    serve(make_server("127.0.0.1", 0, wsgi, handler_class=Quiet))


if __name__ == "__main__":
    main()
