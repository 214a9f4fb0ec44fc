#!/usr/bin/env python3
# gen_reader_corpus.py -- writes the seed inputs of the book reader's fuzz
# targets into tests/data/reader/. Each seed is one selector byte (which
# file the target writes, see fuzz/fuzz_CCatalog.cpp and fuzz_OpenBook.cpp)
# followed by the file's bytes.
# Run from the project root: python3 tools/gen_reader_corpus.py
import os
import struct

PAGE = 2048


def jis(text):
    out = b""
    for c in text:
        out += struct.pack(">H", 0x2341 + ord(c) - ord("A"))
    return out


def pad(data, size):
    return data + b"\0" * (size - len(data))


def catalog_eb():
    out = struct.pack(">H", 2) + b"\0" * 14
    for name in ("EIWA", "WAEI"):
        rec = b"\x01\0" + pad(jis(name), 30) + name.encode().ljust(8)
        out += rec
    return pad(out, PAGE)


def catalogs():
    out = struct.pack(">HH", 2, 1) + b"\0" * 12
    recs = []
    for i, name in enumerate(("TEST", "CHIMEI")):
        rec = bytearray(164)
        rec[0] = 0x20
        rec[1] = 2 if i == 0 else 1
        rec[2:2 + len(jis(name))] = jis(name)
        rec[82:90] = name.lower().encode().ljust(8)
        rec[95] = 1
        rec[100:108] = b"GAI16F  "
        rec[132:140] = b"GAI16H  "
        recs.append(bytes(rec))
    ext = bytearray(164)
    ext[44:52] = b"HONMONG "
    ext[53:56] = b"\x01\x11\x12"
    return pad(out + b"".join(recs) + bytes(ext) + bytes(164), PAGE)


def ssedinfo():
    head = bytearray(128)
    head[0:8] = b"SSEDINFO"
    head[12] = 5
    head[13:18] = b"Title"
    head[77] = 3
    out = bytes(head)
    for kind, name in ((0xF1, b"W16"), (0xF2, b"N16"), (0x10, b"DATA")):
        rec = bytearray(48)
        rec[3] = kind
        rec[16] = len(name)
        rec[17:17 + len(name)] = name
        out += bytes(rec)
    return out


def index_table(entries, treatment=0):
    out = struct.pack(">HBBB", len(entries), 0x20, 0, treatment) + b"\0" * 11
    for ident, first, count, valid, style in entries:
        out += struct.pack(">BBII", ident, 0, first, count) + bytes([valid]) + bytes(style) + b"\0\0"
    return pad(out + b"\0" * 16, PAGE)


def honmon():
    table = index_table([(0x00, 2, 1, 1, (0, 0, 0)), (0x91, 3, 1, 2, (0x41, 0x55, 0x40)),
                         (0xFF, 3, 1, 0, (0, 0, 0))])
    text = pad(b"\x1f\x02\x1f\x09\x00\x01" + jis("ABC") + b"\x1f\x0a\x1f\x03", PAGE)
    index = pad(b"\x00\x01" + b"\x12\x34" * 8, PAGE)
    return table + text + index


def font(width, height, first, count):
    head = pad(b"\0" * 8 + struct.pack(">BBHH", width, height, first, count), PAGE)
    return head + bytes([0xAA]) * PAGE


def start():
    table = index_table([(0x00, 2, 1, 0, (0, 0, 0)), (0xF1, 3, 2, 0, (0, 0, 0)),
                         (0xF2, 5, 2, 0, (0, 0, 0))], treatment=1)
    text = pad(b"\x1f\x02" + jis("AB") + b"\x1f\x03", PAGE)
    return table + text + font(16, 16, 0xA121, 10) + font(8, 16, 0x0121, 10)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    base = "tests/data/reader"
    write(base + "/catalog/catalog_eb", b"\x00" + catalog_eb())
    write(base + "/catalog/catalogs", b"\x01" + catalogs())
    write(base + "/catalog/ssedinfo", b"\x02" + ssedinfo())
    write(base + "/book/honmon", b"\x05" + honmon())       # HONMON, mode 1
    write(base + "/book/start", b"\x01" + start())         # START, mode 0
    write(base + "/book/honmong", b"\x02" + pad(b"\x01\x02", 2 * PAGE))
    write(base + "/book/font", b"\x03" + font(8, 16, 0xA121, 100))


if __name__ == "__main__":
    main()
