#!/bin/sh
# dictd_lev_bench.sh -- "did you mean" for one-edit typos: Debian's dictd
# answering MATCH with its lev strategy on its own GCIDE files, against the
# engine's suggestion index on GCIDE as StarDict (match_bench), in the same
# run. dictd is timed over one connection on 127.0.0.1 from a small Python
# client, so its figure includes the protocol's round trip.
# Usage: dictd_lev_bench.sh BUILD_FOLDER [QUERIES]
set -eu
build=${1:?usage: dictd_lev_bench.sh BUILD_FOLDER [QUERIES]}
queries=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
mkdir "$work/dictd" && chmod 1777 "$work/dictd"
dpid=""
trap 'kill $dpid 2>/dev/null; rm -rf "$work"' EXIT
for p in /usr/sbin/dictd /usr/share/dictd/gcide.index /usr/bin/python3; do
    [ -e "$p" ] || { echo "dictd_lev_bench: needs $p (Debian packages dictd, dict-gcide, python3)" >&2; exit 1; }
done
sh "$here/make_gcide_stardict.sh" "$build/bench-data/gcide"
port=$((21000 + $$ % 10000))
cat > "$work/dictd.conf" <<CONF
global {
  listen_to 127.0.0.1
  port $port
  pid_file $work/dictd/dictd.pid
}
access { allow * }
database gcide { data /usr/share/dictd/gcide.dict.dz index /usr/share/dictd/gcide.index }
CONF
/usr/sbin/dictd -d nodetach -c "$work/dictd.conf" -L "$work/dictd/dictd.log" > "$work/dictd.out" 2>&1 &
dpid=$!
sleep 2
# Typos of words of the dictionary: one letter changed after the first.
cut -f1 /usr/share/dictd/gcide.index | grep -v '^00' | grep '^[a-z]\{5,12\}$' | awk 'NR % 97 == 0' |
    head -"$queries" | awk '{ i = 2 + (NR % (length($0) - 2)); c = substr($0, i, 1); r = (c == "e") ? "a" : "e";
                              print substr($0, 1, i - 1) r substr($0, i + 1) }' > "$work/typos"
dictd_ms=$(python3 - "$port" "$work/typos" <<'PY'
import socket, sys, time
port, path = int(sys.argv[1]), sys.argv[2]
words = [w.strip() for w in open(path) if w.strip()]
s = socket.create_connection(("127.0.0.1", port))
f = s.makefile("rb")
def reply():
    while True:
        line = f.readline()
        if not line:
            return
        code = line[:3]
        if code in (b"250", b"552", b"550", b"551", b"220"):
            return
reply()
t = time.perf_counter()
for w in words:
    s.sendall(("MATCH gcide lev \"%s\"\r\n" % w).encode())
    reply()
print("%.3f" % ((time.perf_counter() - t) * 1000 / len(words)))
PY
)
ours=$("$build/match_bench" "$build/bench-data/gcide/gcide.ifo" 100000 | sed -n 's/^GCIDE  *\([0-9.]*\) .*/\1/p')
echo "Debian dictd, MATCH lev on GCIDE:        $dictd_ms ms a query (one connection, round trip included)"
echo "quillex suggestion index on GCIDE:       $ours ms a query (in process)"
echo "ratio (dictd / quillex): $(awk "BEGIN { if (${ours:-0} > 0) printf \"%.1f\", ${dictd_ms:-0} / ${ours:-0}; else print \"-\" }") (target at least 1)"
