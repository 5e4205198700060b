#!/usr/bin/env python3
"""Writes the seeds of one fuzz target into OUT_DIR, made from the fake
printers' fixtures and from a few hand-made forms the parsers accept.
Usage: make-seeds.py TARGET SOURCE_DIR OUT_DIR"""
import os
import re
import shutil
import sys


def fixtures(source, peer):
    folder = os.path.join(source, "testing", peer, "fixtures")
    out = {}
    for name in sorted(os.listdir(folder)):
        # Subfolders (scale/) hold copies of these documents.
        if not os.path.isfile(os.path.join(folder, name)):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def settings_file(source):
    key = b"SOFTWARE\\ZV\\"
    return [
        key + b"\tPollingTime\t1000\n" + key + b"\tCommunityName\tpublic\n",
        key + b"\tPollingTime\t 250ms\r\n" + key + b"\tCAFile\t/tmp/ca\\tfile\\n\n",
        key + b"\tPollingTime\t99999999999\n" + b"a line without tabs\n" + key + b"\tx\ty\tz\n",
        key + b"\tSignatureKeyV1\tMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE\n" + b"\xff\xfe\t\x00\t\xc3\n",
        key + b"\tPollingTime\t\\0\\\\\n",
    ]


def printer_paths(source):
    texts = {b"/", b"/ws/DeviceStatus?x=1", b"/a/b/c.xml", b"/exports/job?id=a%20b", b"sub/path",
             b"http://192.0.2.10:8080/export/1", b"https://192.0.2.10/x", b"https://192.0.2.10:443",
             b"{0f8fad5b-d9cb-469f-a165-70867728950e}", b"0f8fad5b-d9cb-469f-a165-70867728950e",
             b"a value with blanks & = ?", b"\xe2\x82\xac~._-"}
    for content in fixtures(source, "fakeprinter").values():
        texts.update(re.findall(rb">(/[^<\s]*)<", content))
        texts.update(re.findall(rb'"(/[^"\s]*)"', content))
    return sorted(texts)


def alert_names(source):
    pairs = [(b"tray_%s/%s", b"tray_2/empty"), (b"/media/roll_%s/%s", b"/media/roll_1/out"),
             (b"%s  %s", b"a   b"), (b"100%", b"100%"), (b"%s%s", b"ab")]
    for content in fixtures(source, "fakeprinter").values():
        for cardinal, full in zip(re.findall(rb"<CardinalName>([^<]*)<", content),
                                  re.findall(rb"<FullName>([^<]*)<", content)):
            pairs.append((cardinal, full))
    return [c + b"\0" + f for c, f in pairs]


def rest_documents(source):
    docs = fixtures(source, "fakerest")
    seeds = [b"\0" + docs[identity] + b"\0" + docs["configuration.json"] + b"\0" + docs["configurationDefaults.json"]
             for identity in ("identity.json", "identity-newFirmware.json")]
    seeds.append(b"\1" + docs["suppliesPublic.json"] + b"\0" + docs["suppliesPrivate.json"])
    seeds += [b"\2" + docs[name] for name in ("mediaConfiguration.json", "mediaConfiguration-roll2Ready.json")]
    seeds += [b"\3" + text for text in (b"15 March 2019", b"1 January 1970", b"31 December 2037")]
    seeds.append(b"\5" + docs["servicesDiscovery.json"])
    seeds += [b"\6" + reply for reply in (b'{"access_token": "t-1", "token_type": "bearer", "expires_in": 60}',
                                           b'{"access_token": 5}', b'{"access_token": "a\\r\\nb"}')]
    seeds.append(b"\4HTTP/1.1 200 OK\r\nETag: \"abc\"\r\nContent-Length: 2\r\n\r\n")
    return seeds


def test_sources(source, folder):
    out = b""
    path = os.path.join(source, "tests", folder)
    for name in sorted(os.listdir(path)):
        if name.endswith((".cpp", ".h")):
            with open(os.path.join(path, name), "rb") as f:
                out += f.read()
    return out


def slp_reply(source):
    """Attribute Replies: byte 0 odd copies the request's transaction id in."""
    lists = set(re.findall(rb'slpPrinter\("[^"]*", "([^"]*)"', test_sources(source, "iolib")))
    lists.update([b"(x-zv-hn=plotter1),(x-zv-ip=192.0.2.2),(x-zv-mac=00:11:22:33:44:55),"
                  b"(x-zv-guid=0f8fad5b-d9cb-469f-a165-70867728950e),(x-zv-p1=MFG:ZV;MDL:ZV-1;SN:S1;),"
                  b"(x-zv-p2=MDL:ZV-2;),(x-zv-p3=CMD:PCL;),(x-zv-num_port=2),(x-zv-prod_id=P1)",
                  b"(x-zv-hn=a,b),(x-zv-ip=",
                  b"(x-zv-hn=\\2c)"])
    seeds = []
    for text in sorted(lists):
        text = text.replace(b"{requester}", b"127.0.0.1")
        header = bytes([1, 7]) + (16 + len(text)).to_bytes(2, "big") + b"\0\0en" + (3).to_bytes(2, "big")
        header += b"\0\0" + b"\0\0" + len(text).to_bytes(2, "big")
        seeds.append(b"\1" + header + text)
    seeds.append(b"\0" + bytes([1, 7, 0, 16, 0, 0, 101, 110, 0, 106, 0, 0, 0, 0, 0, 0]))
    return seeds


def wsd_reply(source):
    """ProbeMatches with "{relates_to}" where the Probe's message id goes."""
    ns = dict(re.findall(rb'constexpr const char (\w+)\[\] = "([^"]*)"',
                         open(os.path.join(source, "iolib", "wsd_namespaces.h"), "rb").read()))
    matches = set(re.findall(rb'wsdPrinter\("[^"]*",\s*"((?:[^"\\]|\\.)*)"', test_sources(source, "iolib")))
    matches.update([
        b"<a:EndpointReference><a:Address>urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e</a:Address>"
        b"</a:EndpointReference><d:XAddrs>http://[fd00:db8::2]:80/ http://192.0.2.2/</d:XAddrs>"
        b"<z:HardwareAddress>00:11:22:33:44:55</z:HardwareAddress><z:UUID>urn:uuid:0f8fad5b</z:UUID>"
        b"<z:IPv4Address>192.0.2.2</z:IPv4Address><z:Hostname>plotter2</z:Hostname>"
        b"<p:DeviceID>MFG:ZV;MDL:ZV-2;SN:S2;</p:DeviceID>",
        b"<z:IPv6Address>fd00:db8::2</z:IPv6Address><z:IPv6Address>fe80::2</z:IPv6Address>"
        b"<z:IPv6Address>fd00:db8::3</z:IPv6Address><z:IPv6Address>fd00:db8::4</z:IPv6Address>"])
    seeds = []
    for match in sorted(matches):
        match = match.replace(b'\\"', b'"')
        seeds.append(b'<?xml version="1.0" encoding="UTF-8"?><s:Envelope xmlns:s="' + ns[b"soap"] +
                     b'" xmlns:a="' + ns[b"addressing"] + b'" xmlns:d="' + ns[b"discovery"] +
                     b'" xmlns:z="' + ns[b"maker_dictionary"] + b'" xmlns:p="' + ns[b"maker_pwg"] +
                     b'"><s:Header><a:RelatesTo>{relates_to}</a:RelatesTo></s:Header><s:Body>'
                     b"<d:ProbeMatches><d:ProbeMatch>" + match +
                     b"</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>")
    seeds.append(seeds[0].replace(b"ProbeMatches", b"ProbeMatchMessage"))
    seeds.append(seeds[0].replace(b"<s:Body>", b"<s:Body><s:Fault/>"))
    return seeds


def ws_document(source):
    """The fake printer's trees, namespaces filled in, with the generation
    their name ends in (byte 0: 0 second, 1 first); ResponseStatus replies
    (byte 0: 2)."""
    seeds = []
    for name, content in fixtures(source, "fakeprinter").items():
        match = re.search(rb"([12])(-[a-z]+)?\.xml$", name.encode())
        if not match:
            continue
        content = re.sub(rb"\{\{ns:([A-Za-z0-9_]+)\}\}", rb"urn:test:\1", content)
        seeds.append((b"\1" if match.group(1) == b"1" else b"\0") + content)
    seeds += [b"\2<Any><ResponseStatus>Ok</ResponseStatus><URI>/x</URI></Any>",
              b"\2<R><ResponseStatus>Ok</ResponseStatus><Checksum>AB12</Checksum></R>",
              b"\2<?xml version=\"1.0\"?><!-- nothing -->"]
    return seeds


def snmp_values(source):
    """Records (BER type, length, bytes) as the legacy tests' tables hold
    them: integers as 8-byte longs (net-snmp's integer), texts with the
    agents' two leading bytes, hex strings, counters, addresses, OIDs."""
    def rec(kind, value):
        return bytes([kind, len(value)]) + value

    def integer(n):
        return rec(2, n.to_bytes(8, "little", signed=True))
    texts = set(re.findall(rb'text\([^,]+, "([^"]*)"\)', test_sources(source, "legacy")))
    texts.update([b"xxZV Neva 500", b"xxv1.2", b"xx", b""])
    seeds = [b"\0" + b"".join(rec(4, t) for t in sorted(texts)[:6])]
    seeds.append(b"\0" + integer(2) + integer(1) + integer(1000) + integer(3) + integer(4) + integer(-1))
    seeds.append(b"\0" + rec(4, b"\x41\x42\x43\x01") + rec(0x41, (7).to_bytes(8, "little")) +
                 rec(0x40, b"\x7f\0\0\1") + rec(6, (1).to_bytes(8, "little") * 3) + rec(5, b"") +
                 rec(0x46, (1).to_bytes(8, "little") * 2))
    seeds.append(b"\7\2" + integer(1))
    seeds.append(b"\0")
    return seeds


TARGETS = {
    "settings_file": settings_file,
    "printer_paths": printer_paths,
    "alert_names": alert_names,
    "rest_documents": rest_documents,
    "slp_reply": slp_reply,
    "wsd_reply": wsd_reply,
    "ws_document": ws_document,
    "snmp_values": snmp_values,
}


def main():
    target, source, out = sys.argv[1:4]
    if target not in TARGETS:
        sys.exit("no seeds for " + target)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    for number, seed in enumerate(TARGETS[target](source)):
        with open(os.path.join(out, "seed-%03d" % number), "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
