#!/usr/bin/env python3
"""Writes the seeds of one fuzz target into OUT_DIR, made from the fake
printers' fixtures and from a few hand-made forms the parsers accept.
Usage: make-seeds.py TARGET SOURCE_DIR OUT_DIR"""
import base64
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


def filled_fixtures(source):
    """The fake printer's documents with their namespaces filled in as the
    fake printer fills them (generated/namespaces.txt)."""
    uris = {}
    with open(os.path.join(source, "generated", "namespaces.txt"), "rb") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2 and not line.startswith(b"#"):
                uris[fields[0]] = fields[1]
    return {name: re.sub(rb"\{\{ns:([A-Za-z0-9_]+)\}\}", lambda m: uris.get(m.group(1), b"urn:test:" + m.group(1)),
                         content)
            for name, content in fixtures(source, "fakeprinter").items()}


# The nonce of the fuzz targets' signed requests (FuzzSigner).
NONCE = b"a5" * 16
NS2 = b"xmlns:tlws=\"urn:test:qmows2ns\""


def identification2():
    return (b"<tlws:Identification " + NS2 + b"><tlws:Fields><tlws:ModelName>Z9</tlws:ModelName>"
            b"<tlws:SerialNumber>SN2</tlws:SerialNumber><tlws:DeviceRegion>emea</tlws:DeviceRegion>"
            b"<tlws:PrinterWidth><tlws:Value>2.5</tlws:Value><tlws:Unit>cm</tlws:Unit></tlws:PrinterWidth>"
            b"<tlws:InterfaceVersion>2.5.13</tlws:InterfaceVersion></tlws:Fields><tlws:FeatureDictionaries>"
            b"<tlws:Interpreters><tlws:Interpreter><tlws:Name>tiff</tlws:Name></tlws:Interpreter></tlws:Interpreters>"
            b"<tlws:RenderModes><tlws:RenderMode><tlws:Name>color-print</tlws:Name><tlws:Supported>true"
            b"</tlws:Supported></tlws:RenderMode></tlws:RenderModes></tlws:FeatureDictionaries></tlws:Identification>")


def sign_v1(generation, payload, comment=None):
    """A signed reply around payload (the nonce's comment put in front); its
    signature is left to the target ("{{signature}}")."""
    if comment is None:
        comment = b"<!--\nCODE[" + NONCE + b"]\n-->"
    encoded = base64.b64encode(comment + payload)
    if generation == 1:
        return (b"<s:SignV1 xmlns:s=\"urn:test:qmowsns18\"><Version>1</Version><Response><Payload>" + encoded +
                b"</Payload><Signature>{{signature}}</Signature></Response></s:SignV1>")
    return (b"<tlws:SignV1 " + NS2 + b"><tlws:Version>1</tlws:Version><tlws:Response><tlws:Payload>" + encoded +
            b"</tlws:Payload><tlws:Signature>{{signature}}</tlws:Signature></tlws:Response></tlws:SignV1>")


def cutter_module(number, severity):
    return (b"<tlws:CutterModule><tlws:Id>CutterModule%d</tlws:Id><tlws:State>ok</tlws:State><tlws:Status>"
            b"<tlws:StatusFlag>ok</tlws:StatusFlag></tlws:Status><tlws:UserReportedStatus>Ready"
            b"</tlws:UserReportedStatus><tlws:UserReportedSeverity>%s</tlws:UserReportedSeverity>"
            b"</tlws:CutterModule>" % (number, severity))


def media_property(key, kind, value):
    return (b"<tlws:Property><tlws:MapKey>%s</tlws:MapKey><tlws:Name>N</tlws:Name><tlws:Versatype><tlws:Type>%s"
            b"</tlws:Type><tlws:Value>%s</tlws:Value></tlws:Versatype><tlws:UnitsName>u</tlws:UnitsName>"
            b"</tlws:Property>" % (key, kind, value))


# What the media system fixture lacks: a cutting device with its modules and
# errors, and an output device whose outbin has dynamic and static properties.
MEDIA_EXTRAS = (
    b"<tlws:CuttingDeviceCollection><tlws:CuttingDevice><tlws:Id>HorizontalCutter0</tlws:Id><tlws:Type>x-axis"
    b"</tlws:Type><tlws:State>ok</tlws:State><tlws:Status><tlws:StatusFlag>ok</tlws:StatusFlag></tlws:Status>"
    b"<tlws:UserReportedStatus>Ready</tlws:UserReportedStatus><tlws:UserReportedSeverity>Informative"
    b"</tlws:UserReportedSeverity><tlws:Errors><tlws:CutterErrorInfo><tlws:Code>7</tlws:Code><tlws:CustomerCode>C7"
    b"</tlws:CustomerCode><tlws:LocalizationKey>k7</tlws:LocalizationKey></tlws:CutterErrorInfo></tlws:Errors>"
    b"<tlws:CutterModuleCollection>" + cutter_module(0, b"Informative") + cutter_module(1, b"Error") +
    b"</tlws:CutterModuleCollection><tlws:PhysicalLimits><tlws:MinimumLeftWasteWidth><tlws:Value>5</tlws:Value>"
    b"<tlws:Unit>mm</tlws:Unit></tlws:MinimumLeftWasteWidth><tlws:MinimumPageWidth><tlws:Value>100</tlws:Value>"
    b"<tlws:Unit>mm</tlws:Unit></tlws:MinimumPageWidth></tlws:PhysicalLimits></tlws:CuttingDevice>"
    b"</tlws:CuttingDeviceCollection>"
    b"<tlws:OutputDeviceCollection><tlws:Stacker><tlws:IdForPrinting>O-Stacker</tlws:IdForPrinting><tlws:IdForUI>"
    b"Stacker</tlws:IdForUI><tlws:Status><tlws:StatusFlag>ready</tlws:StatusFlag></tlws:Status>"
    b"<tlws:UserReportedStatus>Ready</tlws:UserReportedStatus><tlws:UserReportedSeverity>Informative"
    b"</tlws:UserReportedSeverity><tlws:InstallationType>UserInstallable</tlws:InstallationType>"
    b"<tlws:Identification><tlws:Manufacturer>M</tlws:Manufacturer><tlws:Model>X</tlws:Model><tlws:SupportedLocale>"
    b"de_DE</tlws:SupportedLocale></tlws:Identification><tlws:DynamicProperties>" +
    media_property(b"speed", b"VersaInt32", b"7") + media_property(b"speed", b"VersaInt32", b"8") +
    b"</tlws:DynamicProperties><tlws:OutBins><tlws:OutBin><tlws:IdForPrinting>B-Bin1</tlws:IdForPrinting>"
    b"<tlws:IdForUI>Bin1</tlws:IdForUI><tlws:Status><tlws:StatusFlag>ready</tlws:StatusFlag></tlws:Status>"
    b"<tlws:InstallationType>BuiltIn</tlws:InstallationType><tlws:DynamicProperties>" +
    media_property(b"fill", b"VersaDouble", b"0.5") + media_property(b"name", b"VersaString", b"x") +
    b"</tlws:DynamicProperties><tlws:StaticProperties>" + media_property(b"sheets", b"VersaUInt32", b"100") +
    media_property(b"flag", b"VersaBool", b"true") + media_property(b"big", b"VersaUInt64", b"18446744073709551615") +
    media_property(b"bytes", b"VersaByteArray", b"AQID") + media_property(b"odd", b"VersaOther", b"?") +
    b"</tlws:StaticProperties><tlws:WorkingParameters><tlws:PaperWidthLimits><tlws:Min><tlws:Value>210"
    b"</tlws:Value><tlws:Unit>mm</tlws:Unit></tlws:Min></tlws:PaperWidthLimits><tlws:CapacityInSheets>50"
    b"</tlws:CapacityInSheets></tlws:WorkingParameters></tlws:OutBin></tlws:OutBins></tlws:Stacker>"
    b"</tlws:OutputDeviceCollection>")


def paper_documents():
    """(generation, document): paper lists with properties of each type,
    category lists and paper-list versions of both generations."""
    properties = b"".join(
        b"<Property><MapKey>k%d</MapKey><Name>N</Name><Versatype><Type>%s</Type><Value>%s</Value></Versatype>"
        b"<UnitsName>mm</UnitsName><UnitsValue>1</UnitsValue><Comments>c</Comments>"
        b"<Range><Minimum>1</Minimum></Range></Property>" % (n, kind, value)
        for n, (kind, value) in enumerate([(b"VersaUInt32", b"90"), (b"VersaInt32", b"-3"), (b"VersaBool", b"true"),
                                           (b"VersaDouble", b"2.5"), (b"VersaFloat", b"1e3"),
                                           (b"VersaInt64", b"-9000000000"), (b"VersaUInt64", b"18446744073709551615"),
                                           (b"VersaString", b"text"), (b"VersaByteArray", b"AQID")]))
    paper = (b"<Paper><Id>P1</Id><CategoryId>C1</CategoryId><DonorId>D1</DonorId><Revision>4</Revision>"
             b"<Localizations><Localization><ISOCode>fr_FR</ISOCode><Value>Papier</Value></Localization>"
             b"<Localization><ISOCode>en_US</ISOCode><Value>Paper</Value></Localization></Localizations>"
             b"<IsVisible>true</IsVisible><Properties>" + properties +
             b"<Property><MapKey>skipped</MapKey><Name>No type</Name></Property></Properties>"
             b"<IsProtected>false</IsProtected></Paper><Paper><Id>P2</Id></Paper>")
    category = (b"<Category><Id>C1</Id><Order> 02</Order><Localizations><Localization><ISOCode>fr_FR</ISOCode>"
                b"<Value>Photo</Value></Localization></Localizations></Category>")
    ns = {1: b" xmlns=\"urn:zvtlhost:qmows:v1:paperlist\"", 2: b" xmlns=\"urn:zvtlhost:qmows:v2\""}
    out = []
    for generation in (1, 2):
        out.append((generation, b"<PaperList" + ns[generation] + b"><List>" + paper +
                    b"</List><Version>7</Version></PaperList>"))
        out.append((generation, b"<CategoryList" + ns[generation] + b"><List>" + category + b"</List></CategoryList>"))
        out.append((generation, b"<PaperListVersion" + ns[generation] + b"><Version>12</Version></PaperListVersion>"))
    return out


def ws_document(source):
    """Byte 0: bit 0 the generation (clear 2, set 1), the bits above it the
    kind: trees (0), ResponseStatus replies (1), registered NUL active alerts
    (2), a queue collection NUL a job list (3), signed identifications (4)."""
    def selector(kind, generation):
        return bytes([kind << 1 | (1 if generation == 1 else 0)])
    docs = filled_fixtures(source)
    seeds = []
    for name, content in docs.items():
        match = re.search(r"([12])(-[a-z]+)?\.xml$", name)
        if match:
            seeds.append(selector(0, int(match.group(1))) + content)
    seeds += [b"\2<Any><ResponseStatus>Ok</ResponseStatus><URI>/x</URI></Any>",
              b"\2<R><ResponseStatus>Ok</ResponseStatus><Checksum>AB12</Checksum></R>",
              b"\2<?xml version=\"1.0\"?><!-- nothing -->"]
    for generation in (1, 2):
        seeds.append(selector(2, generation) + docs["registeredalerts%d.xml" % generation] + b"\0" +
                     docs["activealerts%d.xml" % generation])
        seeds.append(selector(3, generation) + docs["jobqueuecollection%d.xml" % generation] + b"\0" +
                     docs["jobqueuesnapshot%d.xml" % generation])
    media = docs["mediasystem2.xml"]
    seeds.append(selector(0, 2) + media.replace(b"</tlws:MediaSystem>", MEDIA_EXTRAS + b"</tlws:MediaSystem>"))
    seeds += [selector(0, generation) + document for generation, document in paper_documents()]
    seeds.append(selector(4, 1) + sign_v1(1, docs["identification1.xml"]))
    seeds.append(selector(4, 2) + sign_v1(2, identification2()))
    seeds.append(selector(4, 2) + sign_v1(2, identification2(), b"<!--CODE[" + NONCE + b"]-->"))
    seeds.append(selector(4, 2) + sign_v1(2, identification2()).replace(b"<tlws:Version>1", b"<tlws:Error>busy"
                                                                         b"</tlws:Error><tlws:Version>1"))
    return seeds


# The length of a signature as the targets fill it in: Base64 of the 256
# bytes of an RSA-2048 signature (TestSigningKey).
SIGNATURE_TEXT_LENGTH = 344


def http_reply(body, status=b"200 OK", headers=b"Content-Type: text/xml\r\nConnection: close\r\n"):
    """A reply with its Content-Length, counted for the body the target
    sends (a "{{signature}}" filled in)."""
    length = len(body) + body.count(b"{{signature}}") * (SIGNATURE_TEXT_LENGTH - len(b"{{signature}}"))
    return b"HTTP/1.1 " + status + b"\r\n" + headers + b"Content-Length: " + str(length).encode() + \
        b"\r\n\r\n" + body


def framed(replies):
    return b"".join(len(reply).to_bytes(4, "big") + reply for reply in replies)


def discovery(generation, trees):
    """A Discovery of the generation listing (name, URI, number) trees."""
    if generation == 1:
        nodes = b"".join(b"<Tree><Name>%s</Name><URI>%s</URI><ModificationNumber>%d</ModificationNumber></Tree>" %
                         tree for tree in trees)
        return (b"<?xml version=\"1.0\"?><Discovery><SchemaVersion><Major>1</Major><Minor>4</Minor>"
                b"</SchemaVersion><PowerState><PowerMode>Online</PowerMode></PowerState><Trees>" + nodes +
                b"</Trees></Discovery>")
    nodes = b"".join(b"<tlws:Tree><tlws:Name>%s</tlws:Name><tlws:URI>%s</tlws:URI><tlws:ModificationNumber>%d"
                     b"</tlws:ModificationNumber></tlws:Tree>" % tree for tree in trees)
    return (b"<?xml version=\"1.0\"?><tlws:Discovery " + NS2 + b"><tlws:SchemaVersion><tlws:Major>2</tlws:Major>"
            b"<tlws:Minor>7</tlws:Minor></tlws:SchemaVersion><tlws:PowerState><tlws:PowerMode>Online"
            b"</tlws:PowerMode></tlws:PowerState><tlws:Trees>" + nodes + b"</tlws:Trees></tlws:Discovery>")


def ws_poll(source):
    """Whole polls as the printer answers them, in the order the retrieval
    asks: Discovery, the wake request (accepted), the device status, the
    trees in Discovery order (the identification signed), the registered
    alerts and the queue collection with each queue's jobs that a client
    loads, then the second poll with the device status and the alerts
    changed and the jobs of the queues it follows now."""
    docs = filled_fixtures(source)
    accepted = http_reply(b"", headers=b"Content-Type: text/xml\r\n")
    trees2 = [(b"DeviceStatus", b"/ws/DeviceStatus", 3), (b"MediaSystem", b"/ws/MediaSystem", 1),
              (b"Identification", b"/ws/Identification", 1), (b"SignV1", b"/ws/SignV1", 1),
              (b"InkSystem", b"/ws/InkSystem", 2), (b"PrintheadsStatus", b"/ws/Printheads", 2),
              (b"Alerts", b"/ws/Alerts", 1), (b"JobQueueSystem", b"/ws/JQ", 1)]
    again2 = [(name, uri, number + (1 if name in (b"DeviceStatus", b"Alerts") else 0))
              for name, uri, number in trees2]
    poll2 = [http_reply(discovery(2, trees2)), accepted, http_reply(docs["devicestatus2.xml"]),
             http_reply(docs["mediasystem2.xml"]), http_reply(sign_v1(2, identification2())),
             http_reply(docs["inksystem2.xml"]), http_reply(docs["printheads2.xml"]),
             http_reply(docs["registeredalerts2.xml"]), http_reply(docs["jobqueuecollection2.xml"]),
             http_reply(docs["jobqueuesnapshot2.xml"]), http_reply(docs["jobqueuesnapshot2.xml"]),
             http_reply(discovery(2, again2)), http_reply(docs["devicestatus2.xml"]),
             http_reply(docs["activealerts2.xml"])] + [http_reply(docs["jobqueuesnapshot2.xml"])] * 2
    trees1 = [(b"DeviceStatus", b"/ws/DeviceStatus", 5), (b"MediaSystem", b"/ws/MediaSystem", 1),
              (b"Identification", b"/ws/Identification", 1), (b"SignV1", b"/ws/SignV1", 1),
              (b"InkSystem", b"/ws/InkSystem", 2), (b"Alerts", b"/ws/Alerts", 1)]
    again1 = [(name, uri, number + (1 if name in (b"DeviceStatus", b"Alerts") else 0))
              for name, uri, number in trees1]
    poll1 = [http_reply(discovery(1, trees1)), accepted, http_reply(docs["devicestatus1.xml"]),
             http_reply(docs["mediasystem1.xml"]), http_reply(sign_v1(1, docs["identification1.xml"])),
             http_reply(docs["inksystem1.xml"]), http_reply(docs["registeredalerts1.xml"]),
             http_reply(docs["jobqueuecollection1.xml"]), http_reply(docs["jobqueuesnapshot1.xml"]),
             http_reply(docs["jobqueuesnapshot1.xml"]), http_reply(discovery(1, again1)), http_reply(docs["devicestatus1.xml"]),
             http_reply(docs["activealerts1.xml"])]
    # A printer asleep at first contact: the wake request refused, a sleeping
    # Discovery, the wake request accepted, then awake (two power queries and
    # the Discovery read again).
    asleep = docs["discovery2-sleep.xml"]
    waking = [http_reply(discovery(2, trees2[:1])), http_reply(b"", b"503 Service Unavailable"),
              http_reply(asleep), accepted] + [http_reply(discovery(2, trees2[:1]))] * 3 + \
        [http_reply(docs["devicestatus2.xml"])]
    kept = [reply.replace(b"Connection: close\r\n", b"") for reply in poll2]
    return [framed(poll2), framed(poll1), framed(waking), framed(kept),
            framed([http_reply(b"<html><body>busy</body></html>", headers=b"Content-Type: text/html\r\n")]),
            framed([http_reply(docs["discovery2.xml"][:200])]), b""]


def ws_exchange(source):
    """Byte 0 the exchange: a colour-pipeline copy (0), a preset import (1),
    a preset export (2), job operations (3), paper-list pulls (4); then the
    replies in the order the exchange asks for them."""
    online = http_reply(discovery(2, []))
    icc = b"ICC-DATA"
    # MD5 of the resource and one zero byte.
    md5 = b"49AE592621610FD8F40657A3C7233DFA"

    def answer(status, uri=b"/res/icc", checksum=md5):
        """The GetResource reply."""
        return http_reply(b"<R><ResponseStatus>" + status + b"</ResponseStatus><URI>" + uri + b"</URI><Checksum>" +
                          checksum + b"</Checksum></R>")

    def package(status):
        return http_reply(b"<pkgm:PackageManagerStatus xmlns:pkgm=\"urn:pkgm\"><CurrentUpgradeStatus><Status>" +
                          status + b"</Status></CurrentUpgradeStatus></pkgm:PackageManagerStatus>")
    plain = b"Content-Type: application/octet-stream\r\nConnection: close\r\n"
    exported = b"Content-Type: text/xml\r\nConnection: close\r\nLocation: %s\r\n"
    ok = http_reply(b"<R><ResponseStatus>Ok</ResponseStatus></R>")
    seeds = [
        b"\0" + framed([answer(b"Ok"), http_reply(icc, headers=plain)]),
        b"\0" + framed([answer(b"Ok", checksum=b"00"), http_reply(icc, headers=plain), online, answer(b"Ok", b""),
                        answer(b"Error")]),
        b"\0" + framed([answer(b"Ok", b"http://192.0.2.1/res"), online, answer(b"Ok", checksum=b""),
                        http_reply(b"", headers=plain)]),
        b"\1" + framed([package(b"Idle"), http_reply(b"<R><UploadStatus>OK</UploadStatus></R>"), package(b"Receiving")]),
        b"\1" + framed([package(b"Installing")]),
        b"\1" + framed([package(b"Idle"), http_reply(b"<R><UploadStatus>Failed</UploadStatus></R>")]),
        b"\2" + framed([http_reply(b"", b"204 No Content", exported % b"/X/p"), http_reply(b"", b"204 No Content"),
                        http_reply(b"<Preset/>")]),
        b"\2" + framed([http_reply(b"", b"204 No Content", exported % b"http://127.0.0.1:8080/X/p"),
                        http_reply(b"", b"500 Internal Server Error")]),
        b"\2" + framed([http_reply(b"", b"204 No Content", exported % b"http://127.0.0.254/X/p")]),
        # The runtime would take what precedes the "@" for user information.
        b"\2" + framed([http_reply(b"", b"204 No Content", exported % b"http://127.0.0.1:8080/X/p?a@192.0.2.1")]),
        b"\3" + framed([online, ok, online, http_reply(b"<R><ResponseStatus>Error</ResponseStatus></R>"), online, ok,
                        online, http_reply(b"<a:R xmlns:a=\"urn:x\"><a:ResponseStatus> error </a:ResponseStatus></a:R>")]),
        b"\3" + framed([http_reply(filled_fixtures(source)["discovery2-sleep.xml"]), http_reply(b"", b"503 Service Unavailable")]),
    ]
    documents = [http_reply(document) for _, document in paper_documents()]
    seeds.append(b"\4" + framed(documents[3:] + documents[5:6]))
    # Every exchange starts with the Discovery the session falls back with.
    seeds = [seed[:1] + framed([online]) + seed[1:] for seed in seeds]
    first = http_reply(discovery(1, []))
    seeds.append(b"\4" + framed([first] + documents[:3] + documents[2:3]))
    seeds.append(b"\0" + framed([first, answer(b"OK"), http_reply(icc, headers=plain)]))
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
    "ws_poll": ws_poll,
    "ws_exchange": ws_exchange,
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
