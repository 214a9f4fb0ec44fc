#!/usr/bin/env python3
# make_many_stardicts.py -- a folder of N generated StarDict dictionaries of
# varying sizes (from a few hundred to a few hundred thousand headwords),
# every third with a .syn, for the benchmarks that open many dictionaries
# at once (quillex list and search --all against sdcv).
# Usage: make_many_stardicts.py OUTDIR [N]
import os
import random
import struct
import sys
import zlib


def words(n, seed):
    rnd = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyz"
    out = set()
    # Every dictionary holds a few common words, so a search --all finds
    # something in each.
    out.update(["apple", "house", "water", "zebra"])
    while len(out) < n:
        out.add("".join(rnd.choice(letters) for _ in range(rnd.randint(3, 12))))
    # StarDict order: ASCII case folded, then bytes.
    return sorted(out, key=lambda w: (w.lower(), w))


def write_dict(folder, name, n, with_syn):
    os.makedirs(folder, exist_ok=True)
    ws = words(n, zlib.crc32(name.encode()))
    data = bytearray()
    idx = bytearray()
    for w in ws:
        text = ("%s: the meaning of %s in %s." % (w, w, name)).encode()
        idx += w.encode() + b"\0" + struct.pack(">II", len(data), len(text))
        data += text
    with open(os.path.join(folder, name + ".dict"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, name + ".idx"), "wb") as f:
        f.write(idx)
    syn_count = 0
    if with_syn:
        syn = []
        for i, w in enumerate(ws):
            if i % 3 == 0:
                syn.append((w + "s", i))
        syn.sort(key=lambda p: (p[0].lower(), p[0]))
        with open(os.path.join(folder, name + ".syn"), "wb") as f:
            for s, i in syn:
                f.write(s.encode() + b"\0" + struct.pack(">I", i))
        syn_count = len(syn)
    with open(os.path.join(folder, name + ".ifo"), "w") as f:
        f.write("StarDict's dict ifo file\nversion=3.0.0\n")
        f.write("bookname=%s\nwordcount=%d\nidxfilesize=%d\n" % (name, len(ws), len(idx)))
        if syn_count:
            f.write("synwordcount=%d\n" % syn_count)
        f.write("sametypesequence=m\n")


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    for i in range(n):
        # Sizes spread geometrically from 300 to 300,000 headwords.
        size = int(300 * (1000 ** (i / max(1, n - 1))))
        name = "gen%03d" % i
        write_dict(os.path.join(out, name), name, size, i % 3 == 0)


if __name__ == "__main__":
    main()
