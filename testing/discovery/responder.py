#!/usr/bin/python3
"""Fake printers for the discovery tests: answers SLP attribute requests (UDP
427, group 224.0.1.60) and WS-Discovery probes (UDP 3702, group ff02::c) on
one interface of a network namespace made by the test. Python standard
library only.

  responder.py --interface IF --config printers.json --log requests.log

printers.json is a list of printers, each a JSON object:
  protocol     "slp" or "wsd"
  source       the printer's address; its answers are sent (unicast) from it
  attributes   slp: the attribute list text; "{requester}" is replaced by the
               requester's address
  template     wsd: the answer document; "{relates_to}" becomes "uuid:" and
               the Probe's message id, "{requester}" the requester's address
  xid          slp: the transaction id to answer with (default: the request's)
  encoding     slp: the character encoding (default 3)
  error        slp: the error code (default 0)
  legacy_only  wsd: answer the legacy ProbeRequest instead of the Probe
  passes       the requests (1, 2, ... counted per requester) to answer;
               default all
  flood        {"count": N, "per_second": R}: answer each request N times
               (at most 10000), R answers a second (at most 20000), paced

Each request is logged as one JSON line {"protocol", "source", "hops",
"bytes" (hex)}. "ready" is printed once every socket is bound.
"""

import argparse
import json
import re
import select
import signal
import socket
import struct
import sys
import time

IP_RECVTTL = getattr(socket, "IP_RECVTTL", 12)
IPV6_RECVHOPLIMIT = getattr(socket, "IPV6_RECVHOPLIMIT", 51)
IPV6_HOPLIMIT = getattr(socket, "IPV6_HOPLIMIT", 52)


def slp_socket(interface):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_IP, IP_RECVTTL, 1)
    s.bind(("0.0.0.0", 427))
    index = socket.if_nametoindex(interface)
    mreqn = socket.inet_aton("224.0.1.60") + socket.inet_aton("0.0.0.0") + struct.pack("@i", index)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, mreqn)
    return s


def wsd_socket(interface):
    s = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    s.setsockopt(socket.IPPROTO_IPV6, IPV6_RECVHOPLIMIT, 1)
    s.bind(("::", 3702))
    index = socket.if_nametoindex(interface)
    mreq = socket.inet_pton(socket.AF_INET6, "ff02::c") + struct.pack("@I", index)
    s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_JOIN_GROUP, mreq)
    return s


def hops_of(ancillary):
    for level, kind, data in ancillary:
        if (level == socket.IPPROTO_IP and kind in (socket.IP_TTL, IP_RECVTTL)) or (
            level == socket.IPPROTO_IPV6 and kind == IPV6_HOPLIMIT
        ):
            return struct.unpack("@i", data[:4])[0] if len(data) >= 4 else data[0]
    return -1


def send_from(source, destination, payload):
    family = socket.AF_INET6 if ":" in source else socket.AF_INET
    with socket.socket(family, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        s.sendto(payload, destination)


def flood_from(source, destination, payload, flood):
    """The same answer again and again, paced and bounded in count and time."""
    count = min(int(flood.get("count", 1)), 10000)
    per_second = min(max(float(flood.get("per_second", 1000)), 1.0), 20000.0)
    family = socket.AF_INET6 if ":" in source else socket.AF_INET
    with socket.socket(family, socket.SOCK_DGRAM) as s:
        s.bind((source, 0))
        start = time.monotonic()
        for n in range(count):
            delay = start + n / per_second - time.monotonic()
            if delay > 0.002:
                time.sleep(delay)
            try:
                s.sendto(payload, destination)
            except OSError:
                pass  # a full queue drops this one, as a busy network would


def slp_answer(printer, request, requester):
    xid = printer.get("xid", struct.unpack("!H", request[10:12])[0])
    attributes = printer.get("attributes", "").replace("{requester}", requester).encode()
    header = struct.pack(
        "!BBHBB2sHHHH",
        1,
        7,
        16 + len(attributes),
        0,
        0,
        b"en",
        printer.get("encoding", 3),
        xid,
        printer.get("error", 0),
        len(attributes),
    )
    return header + attributes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--interface", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    with open(args.config) as f:
        printers = json.load(f)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

    sockets = {}
    if any(p["protocol"] == "slp" for p in printers):
        sockets["slp"] = slp_socket(args.interface)
    if any(p["protocol"] == "wsd" for p in printers):
        sockets["wsd"] = wsd_socket(args.interface)
    log = open(args.log, "a", buffering=1)
    seen = {}
    print("ready", flush=True)

    while True:
        readable, _, _ = select.select(list(sockets.values()), [], [])
        for s in readable:
            protocol = "slp" if s is sockets.get("slp") else "wsd"
            request, ancillary, _, address = s.recvmsg(65536, 256)
            requester = address[0]
            log.write(
                json.dumps(
                    {"protocol": protocol, "source": requester, "hops": hops_of(ancillary), "bytes": request.hex()}
                )
                + "\n"
            )
            legacy = protocol == "wsd" and b"ProbeRequest" in request
            key = (protocol, requester, legacy)
            seen[key] = seen.get(key, 0) + 1
            relates_to = ""
            if protocol == "wsd":
                found = re.search(rb"<addr:MessageID>(uuid:[0-9a-fA-F-]{36})</addr:MessageID>", request)
                relates_to = found.group(1).decode() if found else ""
            for printer in printers:
                if printer["protocol"] != protocol:
                    continue
                if "passes" in printer and seen[key] not in printer["passes"]:
                    continue
                if protocol == "slp":
                    if len(request) < 16 or request[0] != 1 or request[1] != 6:
                        continue
                    payload = slp_answer(printer, request, requester)
                else:
                    if legacy != bool(printer.get("legacy_only", False)):
                        continue
                    text = printer["template"].replace("{relates_to}", relates_to)
                    payload = text.replace("{requester}", requester).encode()
                try:
                    if "flood" in printer:
                        flood_from(printer["source"], address, payload, printer["flood"])
                    else:
                        send_from(printer["source"], address, payload)
                except OSError as error:
                    print("cannot answer from %s: %s" % (printer["source"], error), file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()
