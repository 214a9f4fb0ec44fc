#!/usr/bin/env python3
# make_big_stardict.py -- writes a generated StarDict dictionary of N
# entries (default 3,000,000) for bench/stardict_vs_sdcv.sh,
# stardict_bench and match_bench: distinct random lowercase words of 4-12
# letters in index order, each with a short plain-text record; .ifo, .idx
# and .dict. With "mixed", about one letter in twenty is one of
# "äöüéèçñßøå" and one word in five starts with a capital (the index then
# in StarDict's order: ASCII case folded first, bytes next), for lookups
# of other letters than ASCII.
# Usage: make_big_stardict.py <folder> [entries] [mixed]
import os
import random
import struct
import sys

folder = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000000
mixed = len(sys.argv) > 3 and sys.argv[3] == "mixed"
os.makedirs(folder, exist_ok=True)
rng = random.Random(20270104)
letters = "abcdefghijklmnopqrstuvwxyz"
extra = "äöüéèçñßøå"


def word():
    n = rng.randint(4, 12)
    if not mixed:
        return "".join(rng.choice(letters) for _ in range(n))
    w = "".join(rng.choice(extra) if rng.random() < 0.05 else rng.choice(letters) for _ in range(n))
    return w[0].upper() + w[1:] if rng.random() < 0.2 else w


words = set()
while len(words) < count:
    words.add(word())
words = sorted(words, key=lambda w: (w.encode().lower(), w.encode()))
idx = bytearray()
data = bytearray()
for w in words:
    rec = ("%s: the meaning of %s, entry text" % (w, w[::-1])).encode()
    idx += w.encode() + b"\0" + struct.pack(">II", len(data), len(rec))
    data += rec
base = os.path.join(folder, "big")
with open(base + ".idx", "wb") as f:
    f.write(idx)
with open(base + ".dict", "wb") as f:
    f.write(data)
with open(base + ".ifo", "w") as f:
    f.write("StarDict's dict ifo file\nversion=2.4.2\nbookname=big\nwordcount=%d\nidxfilesize=%d\nsametypesequence=m\n"
            % (count, len(idx)))
with open(os.path.join(folder, "words.txt"), "w") as f:
    for w in words[:: max(1, count // 100)][:100]:
        f.write(w + "\n")
