"""The many-address mode of the fake printers: one process and one event loop
(selectors) serve every address of a range of 127.1.x.y, each address with a
printer of its own (its own route steps, its own counters).

fakeprinter.py and fakerest.py hand over to serve() when given --addresses;
the printers, their scripts, routes and steps are theirs. What differs from
their one-address mode:
- HTTP/1.1 keep-alive unless the script says "connection": "close"; a
  request that asks for "Connection: close" gets it.
- Of the step fields, the replies (status, content_type, body, file, repeat,
  headers, gzip), close and raw are honoured; the stalls, delays and resets
  are not (the loop never waits on one connection). A request body needs a
  Content-Length.
- A step field "every" (seconds) makes a route advance by time: address i of
  N is on step floor((now - start - every * i / N) / every) mod len(steps),
  step 0 before its first change. Every timed route of a script has the same
  period, so an address's timed routes advance together; each new step is a
  change, scheduled when it became current and served when a request first
  got it.
- No log: counters per address are written as JSON to --counters on SIGUSR1
  and at exit (a temporary file renamed over it).
- --odd-script: the addresses whose last number is odd play this script, the
  others --script.
- A path's parameter (";NONCE" after the last segment) is not part of its
  route key. A step field "signed": true answers as a printer's signed tree
  (SignV1) does: the step's body, with "<!--\nCODE[NONCE]\n-->" put behind
  its XML declaration, goes Base64-encoded into a SignV1 reply with its
  RSA PKCS #1 v1.5 / SHA-1 signature, made with the key of --sign-key
  (make-certs.sh's sign.key). A signed route requested without a nonce gets
  400.
"""

import base64
import json
import math
import os
import resource
import selectors
import signal
import socket
import ssl
import sys
import time

import fakeprinter
import signing

# The range a process may serve: outside the unit tests' 127.0.0.x.
RANGE_BASE = 0x7F010000
MAX_HEAD = 65536


def monotonic():
    return time.clock_gettime(time.CLOCK_MONOTONIC)


def address_range(text):
    """The addresses of "FIRST-LAST" (inclusive), or None unless both are in
    127.1.0.0/16 and FIRST is not after LAST."""
    first, sep, last = text.partition("-")
    if not sep:
        return None
    try:
        a, b = (int.from_bytes(socket.inet_aton(x.strip()), "big") for x in (first, last))
    except OSError:
        return None
    if a >> 16 != RANGE_BASE >> 16 or b >> 16 != RANGE_BASE >> 16 or a > b:
        return None
    return [socket.inet_ntoa(n.to_bytes(4, "big")) for n in range(a, b + 1)]


def period_of(script):
    """The one period of a script's timed routes, or None when it has none."""
    periods = {step["every"] for steps in script.get("routes", {}).values() for step in steps if "every" in step}
    if len(periods) > 1:
        raise ValueError("timed routes with different periods: %s" % sorted(periods))
    return periods.pop() if periods else None


class Timeline:
    """When one address's timed routes change, and when each change was first
    served. Changes are numbered from 1; change k is due at
    start + offset + k * every."""

    def __init__(self, every, offset, start):
        self.every = every
        self.offset = offset
        self.start = start
        self.served = {}

    def current(self, now):
        return max(0, math.floor((now - self.start - self.offset) / self.every))

    def step(self, count, now=None):
        """The step index of a timed route of count steps, now; records the
        current change as served."""
        now = monotonic() if now is None else now
        k = self.current(now)
        if k >= 1 and k not in self.served:
            self.served[k] = now
        return k % count

    def changes(self, now):
        return [{"scheduled": self.start + self.offset + k * self.every, "served": self.served.get(k)}
                for k in range(1, self.current(now) + 1)]


class Address:
    """One address: its printer and its counters."""

    def __init__(self, printer):
        self.printer = printer
        self.requests = 0
        self.connections = 0
        self.full_handshakes = 0
        self.resumed_handshakes = 0
        self.open_connections = 0

    def counters(self, now):
        timeline = self.printer.timeline
        return {"requests": self.requests, "connections": self.connections,
                "full_handshakes": self.full_handshakes, "resumed_handshakes": self.resumed_handshakes,
                "open_connections": self.open_connections,
                "changes": timeline.changes(now) if timeline is not None else []}


class Connection:
    """One accepted connection: its TLS handshake, the requests read and the
    replies not yet written."""

    def __init__(self, loop, sock, address, listener, tls_context):
        self.loop = loop
        self.address = address
        self.listener = listener
        self.inbuf = bytearray()
        self.outbuf = bytearray()
        self.read_at = []  # when each reply in outbuf had its request read
        self.ends = []  # the outbuf length at the end of each reply
        self.close_when_written = False
        self.handshaking = tls_context is not None
        self.sock = (tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
                     if self.handshaking else sock)
        address.connections += 1
        address.open_connections += 1

    def fileno(self):
        return self.sock.fileno()

    def on_event(self, mask):
        if self.handshaking:
            self.handshake()
        elif mask & selectors.EVENT_WRITE and self.outbuf:
            self.write()
        else:
            self.read()

    def handshake(self):
        try:
            self.sock.do_handshake()
        except ssl.SSLWantReadError:
            return self.want(selectors.EVENT_READ)
        except ssl.SSLWantWriteError:
            return self.want(selectors.EVENT_WRITE)
        except (ssl.SSLError, OSError):
            return self.close()
        self.handshaking = False
        if self.sock.session_reused:
            self.address.resumed_handshakes += 1
        else:
            self.address.full_handshakes += 1
        self.read()

    def read(self):
        while True:
            try:
                data = self.sock.recv(65536)
            except (ssl.SSLWantReadError, BlockingIOError):
                break
            except ssl.SSLWantWriteError:
                return self.want(selectors.EVENT_WRITE)
            except (ssl.SSLError, OSError):
                return self.close()
            if not data:
                return self.close()
            self.inbuf += data
            if len(self.inbuf) > MAX_HEAD + (1 << 20):
                return self.close()
        while not self.close_when_written and self.answer_one():
            pass
        if self.sock is not None:
            self.write()

    def answer_one(self):
        """Answers the first complete request of inbuf; False when there is
        none (or the connection is to close)."""
        end = self.inbuf.find(b"\r\n\r\n")
        if end < 0:
            if len(self.inbuf) > MAX_HEAD:
                self.close_when_written = True
            return False
        lines = bytes(self.inbuf[:end]).split(b"\r\n")
        parsed = fakeprinter.parse_request_line(lines[0])
        headers = [fakeprinter.parse_header_line(line) for line in lines[1:]]
        lower = {k.lower(): v for k, v in headers}
        try:
            length = int(lower.get("content-length", "0"))
        except ValueError:
            length = -1
        if parsed is None or length < 0 or "transfer-encoding" in lower:
            self.close_when_written = True
            return False
        if len(self.inbuf) < end + 4 + length:
            return False
        body = bytes(self.inbuf[end + 4:end + 4 + length])
        del self.inbuf[:end + 4 + length]
        read_at = monotonic()
        method, path, query = parsed
        path, _, nonce = path.partition(";")
        printer = self.address.printer
        keep = (printer.script.get("connection", "keep-alive") == "keep-alive" and
                lower.get("connection", "").lower() != "close")
        printer.note_request(b"".join(line + b"\r\n" for line in lines[1:]), body)
        step = printer.next_step(self.listener, method, path, query)
        self.address.requests += 1
        if step.get("close"):
            self.close_when_written = True
            return False
        if "raw" in step:
            reply = step["raw"].encode("latin-1")
            keep = False
        else:
            if step.get("signed"):
                step = signed_step(printer, step, nonce, self.loop.signing_key)
            step, head, data, repeat = fakeprinter.reply_of(printer, step, keep)
            if repeat is not None:
                data = fakeprinter.whole_body(repeat)
            reply = head if step.get("status", 200) in (204, 304) else head + data
        self.outbuf += reply
        self.ends.append(len(self.outbuf))
        self.read_at.append(read_at)
        self.close_when_written = not keep
        return keep

    def write(self):
        while self.outbuf:
            try:
                sent = self.sock.send(self.outbuf)
            except (ssl.SSLWantWriteError, ssl.SSLWantReadError, BlockingIOError):
                return self.want(selectors.EVENT_WRITE)
            except (ssl.SSLError, OSError):
                return self.close()
            del self.outbuf[:sent]
            written = monotonic()
            while self.ends and self.ends[0] <= sent:
                self.loop.service_ms.append((written - self.read_at.pop(0)) * 1000.0)
                self.ends.pop(0)
            self.ends = [e - sent for e in self.ends]
        if self.close_when_written:
            return self.close()
        self.want(selectors.EVENT_READ)

    def want(self, events):
        if self.sock is not None:
            self.loop.selector.modify(self.sock, events, self)

    def close(self):
        if self.sock is None:
            return
        self.loop.selector.unregister(self.sock)
        try:
            self.sock.close()
        except OSError:
            pass
        self.sock = None
        self.address.open_connections -= 1


def signed_step(printer, step, nonce, key):
    """The step that answers a signed route's request for nonce: its body
    signed in a SignV1 reply, or 400 without a nonce."""
    if not nonce:
        return {"status": 400, "body": ""}
    data, repeat = printer.body_of(step)
    if repeat is not None:
        data = fakeprinter.whole_body(repeat)
    mark = ("<!--\nCODE[%s]\n-->" % nonce).encode("latin-1")
    declared = data.find(b"?>") + 2 if data.startswith(b"<?xml") else 0
    payload = data[:declared] + mark + data[declared:]
    document = ('<tlws:SignV1 xmlns:tlws="%s"><tlws:Version>1</tlws:Version><tlws:Response>'
                "<tlws:Payload>%s</tlws:Payload><tlws:Signature>%s</tlws:Signature>"
                "</tlws:Response></tlws:SignV1>" % (
                    printer.namespaces.get("qmows2ns", ""), base64.b64encode(payload).decode("ascii"),
                    base64.b64encode(key.sign(payload)).decode("ascii")))
    kept = {k: v for k, v in step.items() if k not in ("file", "repeat", "signed")}
    return dict(kept, body=document)


def has_signed_step(script):
    return any(step.get("signed") for steps in script.get("routes", {}).values() for step in steps)


class Loop:
    def __init__(self, counters_path, signing_key=None):
        self.selector = selectors.DefaultSelector()
        self.signing_key = signing_key
        self.addresses = {}
        self.service_ms = []
        self.counters_path = counters_path
        self.dump = False
        self.stop = False

    def listen(self, address, port, listener, tls_context):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sock.bind((address, port))
        sock.listen(128)
        sock.setblocking(False)
        self.selector.register(sock, selectors.EVENT_READ, (self.addresses[address], listener, tls_context))

    def accept(self, listening, key):
        address, listener, tls_context = key
        while True:
            try:
                sock, _ = listening.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError:
                return  # out of descriptors: the peer retries
            sock.setblocking(False)
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            conn = Connection(self, sock, address, listener, tls_context)
            self.selector.register(conn.sock, selectors.EVENT_READ, conn)
            conn.on_event(selectors.EVENT_READ)

    def write_counters(self):
        now = monotonic()
        times = sorted(self.service_ms)

        def at(q):
            return times[min(len(times) - 1, int(q * len(times)))] if times else 0.0

        data = {"addresses": {a: s.counters(now) for a, s in self.addresses.items()},
                "service_ms": {"p50": at(0.5), "p99": at(0.99), "max": times[-1] if times else 0.0}}
        temporary = "%s.%d.tmp" % (self.counters_path, os.getpid())
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(data, f)
        os.replace(temporary, self.counters_path)

    def run(self, parent):
        wake_read, wake_write = socket.socketpair()
        wake_read.setblocking(False)
        wake_write.setblocking(False)
        signal.set_wakeup_fd(wake_write.fileno())
        self.selector.register(wake_read, selectors.EVENT_READ, None)

        def on_dump(*_):
            self.dump = True

        def on_stop(*_):
            self.stop = True

        signal.signal(signal.SIGUSR1, on_dump)
        signal.signal(signal.SIGTERM, on_stop)
        signal.signal(signal.SIGINT, on_stop)
        try:
            os.write(1, b"READY\n")
        except OSError:
            pass
        while not self.stop:
            for key, mask in self.selector.select(0.2):
                if key.data is None:
                    try:
                        while wake_read.recv(256):
                            pass
                    except BlockingIOError:
                        pass
                elif isinstance(key.data, Connection):
                    key.data.on_event(mask)
                else:
                    self.accept(key.fileobj, key.data)
            if self.dump:
                self.dump = False
                self.write_counters()
            # Leave with the test that started us, so no stale printer holds
            # the range.
            if os.getppid() != parent:
                self.stop = True
        self.write_counters()
        return 0


def raise_descriptor_limit():
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def serve(args, make_printer, listeners):
    """Serves every address of args.addresses: make_printer(address, script
    path) builds an address's printer, listeners(script) names its listeners
    as (name, port, TLS or not). Returns the exit status."""
    addresses = address_range(args.addresses)
    if addresses is None:
        print("--addresses takes FIRST-LAST within 127.1.0.0/16", file=sys.stderr)
        return 2
    raise_descriptor_limit()
    parent = os.getppid()
    tls_context = None
    if args.cert:
        tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls_context.load_cert_chain(args.cert, args.key)
    signing_key = None
    if getattr(args, "sign_key", None):
        try:
            signing_key = signing.SigningKey.from_pem(args.sign_key)
        except (OSError, ValueError) as e:
            print("cannot read the signing key: %s" % e, file=sys.stderr)
            return 2
    loop = Loop(args.counters, signing_key)
    start = monotonic()
    for index, address in enumerate(addresses):
        odd = int(address.rsplit(".", 1)[1]) % 2 == 1
        printer = make_printer(address, args.odd_script if odd and args.odd_script else args.script)
        printer.fixture_cache = {}
        if signing_key is None and has_signed_step(printer.script):
            print("a signed step needs --sign-key", file=sys.stderr)
            return 2
        every = period_of(printer.script)
        printer.timeline = None if every is None else Timeline(every, every * index / len(addresses), start)
        loop.addresses[address] = Address(printer)
        for name, port, tls in listeners(printer.script):
            if tls and tls_context is None:
                print("an HTTPS listener needs --cert and --key", file=sys.stderr)
                return 2
            try:
                loop.listen(address, port, name, tls_context if tls else None)
            except OSError as e:
                print("cannot listen on %s:%d: %s" % (address, port, e), file=sys.stderr)
                return 1
    return loop.run(parent)
