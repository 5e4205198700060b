#!/usr/bin/env python3
"""A scriptable fake REST printer (the data-model service) for the tests.

HTTPS only, on one loopback address and one port (--port, 443 by default);
with --addresses FIRST-LAST (and --counters) on every address of a range, each
with its own tokens (the many-address mode of ../fakeprinter/manyaddress.py).
It is built on the web-service fake (testing/fakeprinter/fakeprinter.py):
the same options (without the HTTP ports), the same step fields, the same
log format (REQ and TLS lines, recorded before the reply). The script adds:

{
  "https": "on" | "reset" | "stall",
  "user": "u", "password": "p",        # the password grant it accepts
  "token": [step, ...],                # token replies in turn (last repeats);
                                       # a step with "body" or "file" is sent
                                       # as it is, any other one answers the
                                       # grant ("delay" applies to both)
  "token_expire_after": K,             # revoke a token after K authorised
                                       # answers
  "open": ["/rlx/servicesDiscovery"],  # paths that need no token (default)
  "discovery": {...} | "text",         # the discovery document, in place of
                                       # fixtures/servicesDiscovery.json
  "routes": {"GET /rlx/...": [step, ...]}
}

POST /rlx/oauth2/v1/token answers a correct password grant with 200
{"access_token": "tok-N", "token_type": "Bearer", "expires_in": 3600}, N
counting up from 1, which replaces the current token; anything else gets 400.
Any other path needs "Authorization: Bearer <current token>" unless it is
open, else it is answered 401 without taking a step of its route. Replies are
"application/json" unless a step says otherwise; unknown paths get 404.
"""

import argparse
import json
import os
import ssl
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fakeprinter"))
import fakeprinter  # noqa: E402  (the web-service fake)

TOKEN_PATH = "/rlx/oauth2/v1/token"
DISCOVERY_PATH = "/rlx/servicesDiscovery"
JSON = "application/json"


def unhex(field):
    return b"" if field == "-" else bytes.fromhex(field)


class RestPrinter(fakeprinter.Printer):
    def __init__(self, args):
        super().__init__(args)
        script = self.script
        routes = script.setdefault("routes", {})
        if "discovery" in script:
            doc = script["discovery"]
            discovery = {"body": doc if isinstance(doc, str) else json.dumps(doc)}
        else:
            discovery = {"file": "servicesDiscovery.json"}
        routes.setdefault("GET " + DISCOVERY_PATH, [discovery])
        self.open_paths = set(script.get("open", [DISCOVERY_PATH]))
        self.user = script.get("user", "user")
        self.password = script.get("password", "password")
        self.token_steps = script.get("token", [{}])
        self.expire_after = script.get("token_expire_after")
        self.token_requests = 0
        self.issued = 0
        self.current = None
        self.authorised = 0
        self.request = threading.local()

    def record(self, line):
        # The web-service fake hands a request to next_step without its
        # headers and body; the REQ line it records just before carries them.
        # Its header values are trimmed: the line records them as received.
        if line.startswith("REQ "):
            fields = line.split(" ")
            raw = getattr(self.request, "raw_headers", b"")
            if raw:
                fields[5] = raw.hex()
            line = " ".join(fields)
            self.request.headers = unhex(fields[5]).decode("latin-1")
            self.request.body = unhex(fields[6])
        super().record(line)

    def note_request(self, raw_headers, body):
        self.request.headers = raw_headers.decode("latin-1")
        self.request.body = body

    def header(self, name):
        for line in getattr(self.request, "headers", "").split("\r\n"):
            key, sep, value = line.partition(":")
            if sep and key.strip().lower() == name.lower():
                return value.strip()
        return None

    def authorised_request(self):
        presented = self.header("Authorization")
        with self.lock:
            if self.current is None or presented != "Bearer " + self.current:
                return False
            self.authorised += 1
            if self.expire_after is not None and self.authorised >= self.expire_after:
                self.current = None
            return True

    def token_step(self):
        with self.lock:
            step = self.token_steps[min(self.token_requests, len(self.token_steps) - 1)]
            self.token_requests += 1
        if "body" in step or "file" in step:
            return dict({"content_type": JSON}, **step)
        try:
            grant = json.loads(getattr(self.request, "body", b"").decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            grant = None
        if not (isinstance(grant, dict) and grant.get("grant_type") == "password" and
                grant.get("username") == self.user and grant.get("password") == self.password):
            return {"status": 400, "content_type": JSON, "body": '{"error": "invalid_grant"}',
                    "delay": step.get("delay")}
        with self.lock:
            self.issued += 1
            self.current = "tok-%d" % self.issued
            self.authorised = 0
            token = self.current
        body = json.dumps({"access_token": token, "token_type": "Bearer", "expires_in": 3600})
        return {"status": 200, "content_type": JSON, "body": body, "delay": step.get("delay")}

    def next_step(self, listener, method, path, query):
        if method == "POST" and path == TOKEN_PATH:
            return self.token_step()
        if path not in self.open_paths and not self.authorised_request():
            return {"status": 401, "content_type": JSON, "body": ""}
        step = super().next_step(listener, method, path, query)
        return dict({"content_type": JSON}, **step)


class RecordingReader:
    """Reads a request for the web-service fake and keeps its header lines
    exactly as they arrived."""

    def __init__(self, reader, store):
        self._reader = reader
        self._store = store
        self._line = 0
        self._in_head = True
        store.raw_headers = b""

    def readline(self, *args):
        line = self._reader.readline(*args)
        if self._in_head:
            if line in (b"", b"\r\n", b"\n"):
                self._in_head = False
            elif self._line > 0:
                self._store.raw_headers += line
            self._line += 1
        return line

    def read(self, *args):
        return self._reader.read(*args)


class RecordingConnection:
    def __init__(self, conn, store):
        self._conn = conn
        self._store = store

    def makefile(self, *args):
        return RecordingReader(self._conn.makefile(*args), self._store)

    def __getattr__(self, name):
        return getattr(self._conn, name)


class RestHandler(fakeprinter.Handler):
    listener = "https"

    def serve(self, conn, printer):
        return super().serve(RecordingConnection(conn, printer.request), printer)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--address")
    parser.add_argument("--addresses", help="FIRST-LAST: the many-address mode")
    parser.add_argument("--script", required=True)
    parser.add_argument("--odd-script", help="many-address mode: the script of the odd addresses")
    parser.add_argument("--log")
    parser.add_argument("--counters", help="many-address mode: where the counters are written")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--fixtures", default=os.path.join(here, "fixtures"))
    parser.add_argument("--namespaces", default=os.path.join(here, "..", "..", "generated", "namespaces.txt"))
    parser.add_argument("--port", type=int, default=443)
    args = parser.parse_args()
    if args.addresses:
        return fakeprinter.serve_many(args, RestPrinter, lambda script: [("https", args.port, True)])
    if not args.address or not args.log:
        parser.error("--address and --log are needed (or --addresses)")
    if not args.address.startswith("127."):
        print("refusing to bind a non-loopback address", file=sys.stderr)
        return 2

    parent = os.getppid()
    printer = RestPrinter(args)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    handler = type("H_https", (RestHandler,), {
        "tls_context": context, "tls_mode": printer.script.get("https", "on")})
    server = fakeprinter.Server((args.address, args.port), handler)
    server.printer = printer
    return fakeprinter.serve(printer, [server], parent)


if __name__ == "__main__":
    sys.exit(main())
