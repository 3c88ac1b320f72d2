"""Loopback SOAP peers of the online services, in a real SOAP stack (spyne).

--service portal: getTableStructure, updateDataonWeb and getData, run on the
  SQLite file --db (the portal's own database); dates #dd/MMM/yyyy hh:mm# of the
  statements are translated into the file's form, and an insert of a key the
  portal holds replaces its row.
--service report: CreateNewAccount and UploadXMLData; --service error:
  SaveErrorDataForVB; --service suggestion: SaveSuggestion.
Every operation declares its children in order as mandatory, and the envelope is
validated, so a wrong, missing or misplaced child is answered with a fault.
--result gives the answer of the operations that do not run anything.

Prints "READY <port>" once it listens (over TLS with --cert/--key); each request
is written to <out>/requestN.json: method, path, Content-Type, SOAPAction, the
body and the values as spyne read them. Stops when its standard input closes.
"""
import argparse
import io
import logging
import os
import re
import sqlite3
import ssl
import sys
import xml.etree.ElementTree as ET
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, Unicode, rpc, ServiceBase
from spyne.model.fault import Fault
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

# The request log and the serving of messaging's peers.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "messaging", "peers"))
from loopback import RequestLog, serve  # noqa: E402

args = None
current = {}
Text = Unicode(min_occurs=1, nillable=False)

MONTHS = {m: i + 1 for i, m in enumerate(
    ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"])}


def sqlite_dates(statement):
    def one(m):
        d, mon, y, hh, mm = m.groups()
        return "'%04d-%02d-%02d %02d:%02d:00'" % (int(y), MONTHS[mon], int(d), int(hh), int(mm))
    return re.sub(r"#(\d\d)/([A-Za-z]{3})/(\d{4}) (\d\d):(\d\d)#", one, statement)


def portal_statement(statement):
    # The portal keeps one row of a key: a row sent again (a patient of a second
    # booking) replaces the one it holds.
    s = sqlite_dates(statement)
    return re.sub(r"^\s*insert\s+into\b", "insert or replace into", s, flags=re.I)


def statements(text):
    # The statements of a Query, one a line (the list's reader has made each CR LF
    # that ends one a line feed); a line end inside a quoted value, such as a
    # paragraph result's, belongs to the value.
    out, start, quoted = [], 0, False
    for i, ch in enumerate(text):
        if ch == "'":
            quoted = not quoted  # a doubled quote turns it back at once
        elif ch == "\n" and not quoted:
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return out


def portal_db():
    c = sqlite3.connect(args.db)
    c.isolation_level = None
    return c


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"))


class Portal(ServiceBase):
    @rpc(Text, _returns=Unicode)
    def getTableStructure(ctx, TableName):
        current["values"] = [TableName]
        if args.result is not None:
            return args.result
        c = portal_db()
        cols = [r[1] for r in c.execute("pragma table_info(%s)" % TableName.replace('"', ""))]
        return "<Columns>" + "".join("<Column>%s</Column>" % esc(n) for n in cols) + "</Columns>"

    @rpc(Text, Text, _returns=Unicode)
    def updateDataonWeb(ctx, ipXML, stDataName):
        current["values"] = [ipXML, stDataName]
        if args.result is not None:
            return args.result
        root = ET.fromstring(ipXML.encode("utf-8"))
        c = portal_db()
        c.execute("begin")
        try:
            for q in root.findall("Query"):
                for statement in statements(q.text or ""):
                    if statement.strip():
                        c.execute(portal_statement(statement))
            c.execute("commit")
        except Exception as e:
            c.execute("rollback")
            raise Fault(faultcode="Server", faultstring=str(e))
        return "true"

    @rpc(Text, Text, _returns=Unicode)
    def getData(ctx, ipQry, stDataName):
        current["values"] = [ipQry, stDataName]
        if args.result is not None:
            return args.result
        c = portal_db()
        cur = c.execute(sqlite_dates(ipQry))
        names = [d[0] for d in cur.description]
        out = "<Rows>"
        for row in cur:
            out += "<Row>" + "".join(
                "<%s>%s</%s>" % (n, esc("" if v is None else str(v)), n)
                for n, v in zip(names, row)) + "</Row>"
        return out + "</Rows>"


class Report(ServiceBase):
    @rpc(Text, _returns=Unicode)
    def CreateNewAccount(ctx, DirName):
        current["values"] = [DirName]
        return args.result or ""

    @rpc(Text, Text, _returns=Unicode)
    def UploadXMLData(ctx, directoryName, XMLData):
        current["values"] = [directoryName, XMLData]
        return args.result or ""


class ErrorReport(ServiceBase):
    @rpc(Text, _returns=Unicode)
    def SaveErrorDataForVB(ctx, xmlDocString):
        current["values"] = [xmlDocString]
        return args.result or ""


class Suggestion(ServiceBase):
    @rpc(Text, Text, Text, Text, _returns=Unicode)
    def SaveSuggestion(ctx, Suggestion, Email, IsMod, IsSugg):
        current["values"] = [Suggestion, Email, IsMod, IsSugg]
        return args.result or ""


SERVICES = {"portal": Portal, "report": Report, "error": ErrorReport, "suggestion": Suggestion}


class Quiet(WSGIRequestHandler):
    def log_message(self, *a):
        pass


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--service", required=True, choices=sorted(SERVICES))
    p.add_argument("--namespace", required=True)
    p.add_argument("--result", default=None)
    p.add_argument("--db", default=None)
    p.add_argument("--cert", default=None)
    p.add_argument("--key", default=None)
    args = p.parse_args()
    logging.basicConfig(level=logging.CRITICAL)
    app = Application([SERVICES[args.service]], tns=args.namespace,
                      in_protocol=Soap11(validator="lxml"), out_protocol=Soap11())
    soap = WsgiApplication(app)
    log = RequestLog(args.out)

    def wsgi(environ, start_response):
        length = int(environ.get("CONTENT_LENGTH") or 0)
        body = environ["wsgi.input"].read(length)
        environ["wsgi.input"] = io.BytesIO(body)
        current.clear()
        data = b"".join(soap(environ, start_response))
        log.write({
            "method": environ["REQUEST_METHOD"],
            "path": environ.get("PATH_INFO", ""),
            "content_type": environ.get("CONTENT_TYPE", ""),
            "soap_action": environ.get("HTTP_SOAPACTION", ""),
            "body": body.decode("utf-8"),
            "values": current.get("values"),
            "reply": data.decode("utf-8"),
        })
        return [data]

    server = make_server("127.0.0.1", 0, wsgi, handler_class=Quiet)
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    serve(server)


if __name__ == "__main__":
    main()
