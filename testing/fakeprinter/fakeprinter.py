#!/usr/bin/env python3
"""A scriptable fake printer for the web-service tests.

Listens on one loopback address only: HTTPS on 443, the HTTP fall-back on
8080 and plain HTTP (wake-up) on 80 (all three can be moved with options).
With --addresses FIRST-LAST (and --counters) it serves a range of addresses
from one event loop instead (manyaddress.py says how that mode differs).
A JSON script says how each listener behaves and what each request gets:

{
  "https": "on" | "off" | "reset" | "stall" | "backlog",
                                               # off: nothing listens;
                                               # reset: accept, close at once;
                                               # stall: accept, never answer;
                                               # backlog: listen with a full
                                               # queue, so connects stall
  "http": "on" | "off",                        # ports 8080 and 80
  "connection": "close" | "keep-alive",        # close after each reply
                                               # (default), or HTTP/1.1
                                               # persistent connections
  "close_after": n,                            # keep-alive: close after the
                                               # n-th reply of a connection
  "idle_close": seconds,                       # keep-alive: close a
                                               # connection idle this long
  "routes": {
    "GET /QMOWebServices/TL/Discovery.xml": [step, step, ...]
  }
}

A route key is "METHOD path", optionally with "?query", optionally behind a
listener name ("https", "http", "wake"); the most specific key wins. Each
request takes the next step of its route; the last step repeats. A step:

  status        HTTP status (200)
  content_type  Content-Type header ("text/xml"); null sends none
  body          text body, or
  file          fixture file name (in --fixtures); "{{ns:PREFIX}}" and
                "{{address}}" are replaced in text fixtures
  repeat        {"prefix": s, "unit": s, "count": n, "suffix": s}: a large
                body generated on the fly; with "numbered": true every "{n}"
                in the unit is replaced by the unit's index
  headers       extra header lines {"Name": "value"}; "{{address}}" in a
                value is replaced
  stall_after   send the header and this many body bytes, then stall
  truncate_after send the header and this many body bytes, then close
  reset_after   send the header and this many body bytes, then reset (RST)
  trickle       send the header, then the body one byte every this many
                seconds
  raw           send this text as the whole reply (status line, header and
                body, "\r\n" written out), then close
  close         close the connection without any reply
  reset         reset the connection (RST) without any reply
  delay         seconds to wait before answering
  gzip          send the body gzip-compressed (with Content-Encoding); a
                repeat body is compressed while it is generated, so that
                one that inflates to hundreds of MB is never held whole

Every request and every TLS handshake is recorded, before the reply is sent,
as one line of the --log file, and so is every connection's start and end:
  REQ <listener> <method> <hex path> <hex query> <hex headers> <hex body>
  TLS ok|fail|stalled
  TLS full|resumed        (behind "TLS ok": a new or a resumed TLS session)
  CONN open <listener>    a connection accepted
  CONN peer-closed <listener>  the client closed it (or reset it) between
                          requests
  CONN closed <listener>  the printer closed it (reply sent in closing mode,
                          close_after or idle_close reached, a closing step)
Every reply carries a Content-Length (but 204 and 304); keep-alive replies
say nothing of the connection, closing ones "Connection: close". A request
that asks for "Connection: close" gets it in either mode.
"""

import argparse
import fcntl
import gzip
import json
import os
import signal
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time
import zlib

STOP = threading.Event()
LOG_LOCK = threading.Lock()
# One lock file per address: whoever starts a printer on an address holds
# its lock while the printer runs (the tests, scripts/demo.sh, or a
# --standalone printer itself), so that two printers never share one. A test
# process on a network namespace of its own has its own folder
# (ZVTL_PEER_LOCK_DIR, set by the test launcher).
ADDRESS_LOCK_DIR = os.environ.get("ZVTL_PEER_LOCK_DIR") or "/tmp/zvtl-fakeprinter-locks"


def load_namespaces(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            prefix, uri = line.split(None, 1)
            table[prefix] = uri.strip()
    return table


class Printer:
    def __init__(self, args):
        with open(args.script, encoding="utf-8") as f:
            self.script = json.load(f)
        self.address = args.address
        self.fixtures = args.fixtures
        self.namespaces = load_namespaces(args.namespaces)
        # No log (None): the many-address mode keeps counters instead.
        self.log_file = open(args.log, "a", encoding="ascii") if args.log else None
        self.counters = {}
        self.lock = threading.Lock()
        # Fixture bodies by file name, once read; None reads them every time.
        self.fixture_cache = None
        # The clock of the timed routes (many-address mode), or None.
        self.timeline = None
        # Compressed repeat bodies by step, made before the printer listens:
        # a large one takes seconds, longer than a client waits for a reply.
        self.compressed = {}
        for steps in self.script.get("routes", {}).values():
            for step in steps:
                repeat = step.get("repeat")
                if step.get("gzip") and repeat is not None and not repeat.get("numbered"):
                    self.compressed[id(step)] = gzip_of_repeat(repeat)

    def record(self, line):
        if self.log_file is None:
            return
        with LOG_LOCK:
            self.log_file.write(line + "\n")
            self.log_file.flush()

    def note_request(self, raw_headers, body):
        """Hands a request's header lines (as received) and body to a
        printer that answers by them, before next_step is asked."""

    def route_of(self, listener, method, path, query):
        """The script's most specific route key for a request, or None."""
        routes = self.script.get("routes", {})
        full = method + " " + path + ("?" + query if query else "")
        plain = method + " " + path
        for key in (listener + " " + full, listener + " " + plain, full, plain):
            if key in routes:
                return key
        return None

    def next_step(self, listener, method, path, query):
        key = self.route_of(listener, method, path, query)
        if key is None:
            return {"status": 404, "body": ""}
        steps = self.script["routes"][key]
        if self.timeline is not None and any("every" in step for step in steps):
            return steps[self.timeline.step(len(steps))]
        with self.lock:
            i = self.counters.get(key, 0)
            self.counters[key] = i + 1
        return steps[min(i, len(steps) - 1)]

    def body_of(self, step):
        if "repeat" in step:
            r = step["repeat"]
            return None, r
        if "file" in step:
            name = step["file"]
            if self.fixture_cache is None:
                return self.read_fixture(name), None
            if name not in self.fixture_cache:
                self.fixture_cache[name] = self.read_fixture(name)
            return self.fixture_cache[name], None
        return step.get("body", "").encode("utf-8"), None

    def read_fixture(self, name):
        """A fixture's bytes, with the namespaces and the address put in."""
        with open(os.path.join(self.fixtures, name), "rb") as f:
            data = f.read()
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            return data
        for prefix, uri in self.namespaces.items():
            text = text.replace("{{ns:%s}}" % prefix, uri)
        text = text.replace("{{address}}", self.address)
        return text.encode("utf-8")


def whole_body(repeat):
    """A repeat step's generated body, built whole."""
    return (repeat.get("prefix", "") + repeat.get("unit", "") * repeat["count"] + repeat.get("suffix", "")).encode()


def gzip_of_repeat(repeat):
    """A repeat step's body gzip-compressed block by block as it is
    generated; only the compressed bytes are held."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, 31)
    out = [compressor.compress(repeat.get("prefix", "").encode())]
    unit = repeat.get("unit", "").encode()
    per_block = max(1, (1 << 20) // max(1, len(unit)))
    block = unit * per_block
    left = repeat["count"]
    while left > 0:
        n = min(left, per_block)
        out.append(compressor.compress(block if n == per_block else unit * n))
        left -= n
    out.append(compressor.compress(repeat.get("suffix", "").encode()))
    out.append(compressor.flush())
    return b"".join(out)


def reply_of(printer, step, keep):
    """The reply to a request that took step: (step, head bytes, body bytes,
    repeat). repeat is the step's large generated body, left to be sent in
    blocks (body None then); step gains the headers the reply adds."""
    data, repeat = printer.body_of(step)
    if step.get("gzip"):
        if id(step) in printer.compressed:
            data = printer.compressed[id(step)]
        else:
            data = gzip.compress(whole_body(repeat) if repeat is not None else data, 9)
        repeat = None
        step = dict(step, headers=dict(step.get("headers", {}), **{"Content-Encoding": "gzip"}))
    if repeat is not None and repeat.get("numbered"):
        # Small enough to build whole.
        data = (repeat.get("prefix", "") +
                "".join(repeat["unit"].replace("{n}", str(i)) for i in range(repeat["count"])) +
                repeat.get("suffix", "")).encode()
        repeat = None
    if repeat is not None:
        length = (len(repeat.get("prefix", "").encode()) +
                  len(repeat.get("unit", "").encode()) * repeat["count"] + len(repeat.get("suffix", "").encode()))
    else:
        length = len(data)
    status = step.get("status", 200)
    head = "HTTP/1.1 %d %s\r\n" % (status, "OK" if status == 200 else "Status")
    ctype = step.get("content_type", "text/xml")
    if ctype is not None:
        head += "Content-Type: %s\r\n" % ctype
    for k, v in step.get("headers", {}).items():
        head += "%s: %s\r\n" % (k, v.replace("{{address}}", printer.address))
    if status not in (204, 304):
        head += "Content-Length: %d\r\n" % length
    if not keep:
        head += "Connection: close\r\n"
    head += "\r\n"
    return step, head.encode("latin-1"), data, repeat


def parse_request_line(line):
    """(method, path, query) of a request line, or None when it has no
    target."""
    parts = line.decode("latin-1").rstrip("\r\n").split(" ")
    if len(parts) < 2:
        return None
    path, _, query = parts[1].partition("?")
    return parts[0], path, query


def parse_header_line(line):
    name, _, value = line.decode("latin-1").rstrip("\r\n").partition(":")
    return name.strip(), value.strip()


def request_record(listener, method, path, query, headers, body):
    """The log line of a request."""
    header_text = "".join("%s: %s\r\n" % (k, v) for k, v in headers)
    return "REQ %s %s %s %s %s %s" % (
        listener, method, path.encode().hex() or "-", query.encode().hex() or "-",
        header_text.encode("latin-1").hex() or "-", body.hex() or "-")


def stall_forever(conn):
    while not STOP.is_set():
        time.sleep(0.02)


class Handler(socketserver.BaseRequestHandler):
    listener = "http"
    tls_context = None
    tls_mode = "on"

    def handle(self):
        printer = self.server.printer
        conn = self.request
        conn.settimeout(10)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        printer.record("CONN open %s" % self.listener)
        if self.listener == "https":
            if self.tls_mode == "reset":
                conn.close()
                printer.record("CONN closed %s" % self.listener)
                return
            if self.tls_mode == "stall":
                printer.record("TLS stalled")
                stall_forever(conn)
                return
            try:
                conn = self.tls_context.wrap_socket(conn, server_side=True, do_handshake_on_connect=False)
                conn.do_handshake()
                printer.record("TLS ok")
                printer.record("TLS resumed" if conn.session_reused else "TLS full")
            except (ssl.SSLError, OSError):
                printer.record("TLS fail")
                printer.record("CONN closed %s" % self.listener)
                return
        outcome = "closed"
        try:
            outcome = self.serve(conn, printer)
        except (OSError, ssl.SSLError):
            outcome = "peer-closed"
        finally:
            try:
                conn.close()
            except OSError:
                pass
            printer.record("CONN %s %s" % (outcome, self.listener))

    def serve(self, conn, printer):
        """Serves the connection's requests; "closed" when the printer ended
        it, "peer-closed" when the client did."""
        script = printer.script
        keep_alive = script.get("connection", "close") == "keep-alive"
        close_after = script.get("close_after")
        idle_close = script.get("idle_close")
        reader = conn.makefile("rb")
        replies = 0
        while True:
            if replies > 0:
                # Between two requests: wait for the next one, at most the
                # idle time.
                conn.settimeout(idle_close if idle_close is not None else 3600)
                try:
                    if not reader.peek(1):
                        return "peer-closed"
                except socket.timeout:
                    return "closed"
                conn.settimeout(10)
            persist = self.answer(conn, reader, printer, keep_alive and (
                close_after is None or replies + 1 < close_after))
            replies += 1
            if persist is None:
                return "peer-closed"
            if not persist:
                return "closed"

    def answer(self, conn, reader, printer, keep):
        """Answers one request; True when the connection may take another,
        False when the printer closes it, None when the client had gone."""
        request_line = reader.readline(65537)
        if not request_line:
            return None
        parsed = parse_request_line(request_line)
        if parsed is None:
            return False
        method, path, query = parsed
        headers = []
        while True:
            line = reader.readline(65537)
            if not line or line in (b"\r\n", b"\n"):
                break
            headers.append(parse_header_line(line))
        lower = {k.lower(): v for k, v in headers}
        if lower.get("connection", "").lower() == "close":
            keep = False
        body = b""
        if "content-length" in lower:
            body = reader.read(int(lower["content-length"]))
        elif lower.get("transfer-encoding", "").lower() == "chunked":
            while True:
                size = int(reader.readline().strip().split(b";")[0], 16)
                if size == 0:
                    reader.readline()
                    break
                body += reader.read(size)
                reader.readline()
        printer.record(request_record(self.listener, method, path, query, headers, body))
        step = printer.next_step(self.listener, method, path, query)
        if step.get("delay"):
            time.sleep(step["delay"])
        if step.get("close"):
            return False
        if step.get("reset"):
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return False
        if "raw" in step:
            conn.sendall(step["raw"].encode("latin-1"))
            return False
        step, head, data, repeat = reply_of(printer, step, keep)
        if repeat is not None:
            prefix = repeat.get("prefix", "").encode()
            unit = repeat.get("unit", "").encode()
            suffix = repeat.get("suffix", "").encode()
        status = step.get("status", 200)
        conn.sendall(head)
        if status in (204, 304):
            return keep
        stall_after = step.get("stall_after")
        if repeat is not None:
            conn.sendall(prefix)
            block = unit * max(1, 65536 // max(1, len(unit)))
            per_block = len(block) // max(1, len(unit))
            left = repeat["count"]
            while left > 0 and not STOP.is_set():
                n = min(left, per_block)
                conn.sendall(block if n == per_block else unit * n)
                left -= n
            conn.sendall(suffix)
        elif step.get("trickle") is not None:
            for i in range(len(data)):
                if STOP.is_set():
                    break
                conn.sendall(data[i:i + 1])
                time.sleep(step["trickle"])
        elif stall_after is not None:
            conn.sendall(data[:stall_after])
            stall_forever(conn)
            return False
        elif step.get("truncate_after") is not None:
            conn.sendall(data[:step["truncate_after"]])
            return False
        elif step.get("reset_after") is not None:
            conn.sendall(data[:step["reset_after"]])
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return False
        else:
            conn.sendall(data)
        return keep


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True
    request_queue_size = 64


def make_server(printer, address, port, listener, tls_context, tls_mode):
    handler = type("H_" + listener, (Handler,), {
        "listener": listener, "tls_context": tls_context, "tls_mode": tls_mode})
    server = Server((address, port), handler)
    server.printer = printer
    return server


def take_address_lock(address):
    """Takes the address's lock file for the rest of this process: the
    descriptor, None when another process holds the lock, or -1 when the file
    cannot be opened (a user namespace without write access to it)."""
    path = os.path.join(ADDRESS_LOCK_DIR, address + ".lock")
    try:
        os.makedirs(ADDRESS_LOCK_DIR, exist_ok=True)
        try:
            fd = os.open(path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o666)
        except PermissionError:
            fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    except OSError:
        return -1
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        os.close(fd)
        return None
    return fd


def serve(printer, servers, parent):
    """Runs the servers, says READY on standard output and returns 0 once
    stopped; SIGTERM and SIGINT stop it, and so does the end of parent
    unless parent is None (--standalone)."""
    def finish(*_):
        STOP.set()
        printer.log_file.flush()
        os._exit(0)

    signal.signal(signal.SIGTERM, finish)
    signal.signal(signal.SIGINT, finish)
    for server in servers:
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    # The test stops reading once it has the line; never die of that.
    try:
        os.write(1, b"READY\n")
    except OSError:
        pass
    # A test that dies (a crash, a time-out kill) cannot stop its printer:
    # leave with the parent, so no stale printer holds the address when the
    # next test takes it.
    while not STOP.is_set():
        if parent is not None and os.getppid() != parent:
            finish()
        time.sleep(0.2)
    return 0


def serve_many(args, printer_class, listeners):
    """The many-address mode: printer_class(args) serves each address;
    listeners(script) names an address's listeners."""
    if not args.counters:
        print("--addresses needs --counters", file=sys.stderr)
        return 2
    # manyaddress uses this module's helpers: one copy, also when it runs
    # as the main program.
    sys.modules.setdefault("fakeprinter", sys.modules[__name__])
    import manyaddress

    def make_printer(address, script):
        return printer_class(argparse.Namespace(**dict(vars(args), address=address, script=script, log=None)))

    return manyaddress.serve(args, make_printer, listeners)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address")
    parser.add_argument("--addresses", help="FIRST-LAST: the many-address mode (manyaddress.py)")
    parser.add_argument("--script", required=True)
    parser.add_argument("--odd-script", help="many-address mode: the script of the odd addresses")
    parser.add_argument("--log")
    parser.add_argument("--counters", help="many-address mode: where the counters are written")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--sign-key", help="many-address mode: the RSA key of the signed steps")
    parser.add_argument("--fixtures", default=os.path.join(os.path.dirname(__file__), "fixtures"))
    parser.add_argument("--namespaces", default=os.path.join(
        os.path.dirname(__file__), "..", "..", "generated", "namespaces.txt"))
    parser.add_argument("--https-port", type=int, default=443)
    parser.add_argument("--http-port", type=int, default=8080)
    parser.add_argument("--wake-port", type=int, default=80)
    parser.add_argument("--standalone", action="store_true",
                        help="started by hand: keep running when the parent process ends (stop it with "
                             "SIGTERM or Ctrl-C), and hold the address's lock file as the tests do")
    args = parser.parse_args()
    if args.addresses:
        return serve_many(args, Printer, lambda script: (
            ([("https", args.https_port, True)] if script.get("https", "on") != "off" else []) +
            ([("http", args.http_port, False)] if script.get("http", "off") == "on" else [])))
    if not args.address or not args.log:
        parser.error("--address and --log are needed (or --addresses)")
    if not args.address.startswith("127."):
        print("refusing to bind a non-loopback address", file=sys.stderr)
        return 2

    parent = None if args.standalone else os.getppid()
    if args.standalone:
        # Started by hand: hold the address as the tests and the demo do.
        # Started by a test or a script, the starter holds the lock itself.
        lock = take_address_lock(args.address)
        if lock is None:
            print("%s is in use: another fake printer (a test's or the demo's) holds %s/%s.lock; "
                  "choose another address of 127.0.0.2 .. 127.0.0.253" % (
                      args.address, ADDRESS_LOCK_DIR, args.address), file=sys.stderr)
            return 1
        if lock < 0:
            print("cannot open the address lock in %s: going on without it" % ADDRESS_LOCK_DIR,
                  file=sys.stderr)
    printer = Printer(args)
    servers = []
    https_mode = printer.script.get("https", "on")
    backlog = []
    if https_mode == "backlog":
        # A listening socket that never accepts, its queue filled by one
        # connection of our own: the kernel drops further SYNs, so a client's
        # connect neither completes nor fails.
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((args.address, args.https_port))
        listener.listen(0)
        filler = socket.create_connection((args.address, args.https_port), timeout=2)
        backlog = [listener, filler]
    elif https_mode != "off":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        servers.append(make_server(printer, args.address, args.https_port, "https", context, https_mode))
    if printer.script.get("http", "on") != "off":
        servers.append(make_server(printer, args.address, args.http_port, "http", None, "on"))
        servers.append(make_server(printer, args.address, args.wake_port, "wake", None, "on"))

    return serve(printer, servers, parent)


if __name__ == "__main__":
    sys.exit(main())
