#!/bin/sh
# dictd_dropin_bench.sh -- `quillex dictd --conf` against Debian's dictd, in
# the same run, serving the same dictd databases under /usr/share/dictd
# from the same dictd.conf: the time until each answers a DEFINE in every
# database after it starts (target: quillex's at most dictd's), DEFINE and
# MATCH prefix lookups per second over 1 and 16 connections (target: at
# least 2x dictd's), and the memory of each (resident set at the end; for
# dictd the sum over its processes). bench/dict_load.cpp makes the load;
# everything stays on 127.0.0.1.
# Usage: dictd_dropin_bench.sh BUILD_FOLDER [LOOKUPS]
set -eu
build=${1:?usage: dictd_dropin_bench.sh BUILD_FOLDER [LOOKUPS]}
lookups=${2:-4000}
tool="$build/quillex"
load="$build/dict_load"
work=$(mktemp -d)
chmod 755 "$work"
# dictd gives up root for its own user, which must be able to write its log.
mkdir "$work/dictd" && chmod 1777 "$work/dictd"
qpid=""; dpid=""
trap 'kill $qpid $dpid 2>/dev/null; rm -rf "$work"' EXIT
[ -x /usr/sbin/dictd ] || { echo "dictd_dropin_bench: needs /usr/sbin/dictd (Debian package dictd)" >&2; exit 1; }
dbs=""
for index in /usr/share/dictd/*.index; do
    [ -e "$index" ] || continue
    name=$(basename "$index" .index)
    data=/usr/share/dictd/$name.dict.dz
    [ -e "$data" ] || data=/usr/share/dictd/$name.dict
    dbs="$dbs$name $data $index
"
done
[ -n "$dbs" ] || { echo "dictd_dropin_bench: no database under /usr/share/dictd" >&2; exit 1; }

port_q=$((20000 + $$ % 10000)); port_d=$((port_q + 1))
{
    echo "access { allow 127.0.0.1 }"
    echo "$dbs" | while read -r name data index; do
        if [ -n "$name" ]; then echo "database $name { data \"$data\" index \"$index\" }"; fi
    done
} > "$work/databases.conf"
{
    echo "global {"
    echo "  listen_to 127.0.0.1"
    echo "  port $port_d"
    echo "  pid_file $work/dictd/dictd.pid"
    echo "}"
    cat "$work/databases.conf"
} > "$work/dictd.conf"
names=$(echo "$dbs" | while read -r name rest; do if [ -n "$name" ]; then printf '%s ' "$name"; fi; done)

# 100 words of GCIDE (or the first database), the same for both servers.
first=$(echo "$dbs" | head -1 | cut -d' ' -f3)
words_from=/usr/share/dictd/gcide.index
[ -e "$words_from" ] || words_from=$first
cut -f1 "$words_from" | grep -v '^00' | grep -v '[^A-Za-z -]' | awk 'NR % 997 == 0' | head -100 > "$work/words"

# Seconds from the start of a server until it has answered a DEFINE in every
# database (the command line starts the server; prints its pid, then the time).
ready() {
    python3 - "$1" "$names" "$2" <<'PY'
import socket, subprocess, sys, time
port, names, cmd = int(sys.argv[1]), sys.argv[2].split(), sys.argv[3]
t0 = time.monotonic()
p = subprocess.Popen(cmd, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(p.pid, flush=True)
while True:
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=30)
        f = s.makefile("rb")
        if f.readline().startswith(b"220"):
            break
        s.close()
    except OSError:
        time.sleep(0.002)
for n in names:
    s.sendall(b"DEFINE " + n.encode() + b" a\r\n")
    while True:
        line = f.readline()
        if not line or line[:3] in (b"250", b"552", b"550"):
            break
print("%.3f" % (time.monotonic() - t0), flush=True)
PY
}

out=$(ready "$port_q" "exec $tool dictd --port $port_q --conf $work/databases.conf --data $work/data --log $work/quillex.log")
qpid=$(echo "$out" | head -1); q_ready=$(echo "$out" | tail -1)
out=$(ready "$port_d" "exec /usr/sbin/dictd -d nodetach -c $work/dictd.conf -L $work/dictd/dictd.log")
dpid=$(echo "$out" | head -1); d_ready=$(echo "$out" | tail -1)
echo "databases: $names"
echo "start-up until every database answered: quillex ${q_ready}s, Debian dictd ${d_ready}s, ratio (quillex / dictd): $(awk "BEGIN { printf \"%.2f\", $q_ready / $d_ready }") (target at most 1)"

rate() { echo "$1" | sed -n 's/.*: \([0-9]*\) lookups\/s.*/\1/p'; }
for what in define prefix; do
    for conns in 1 16; do
        n=$lookups
        [ "$conns" = 1 ] && n=$((lookups / 4))
        mode=""; [ "$what" = prefix ] && mode=prefix
        q=$("$load" 127.0.0.1 "$port_q" "$conns" "$n" '*' "$work/words" $mode || true)
        d=$("$load" 127.0.0.1 "$port_d" "$conns" "$n" '*' "$work/words" $mode || true)
        qr=$(rate "$q"); dr=$(rate "$d")
        echo "$what, $conns connection(s): quillex $q"
        echo "$what, $conns connection(s): dictd   $d"
        echo "$what, $conns connection(s): ratio (quillex / dictd): $(awk "BEGIN { if (${dr:-0} > 0) printf \"%.2f\", ${qr:-0} / ${dr:-0}; else print \"-\" }") (target at least 2)"
    done
done

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
q_kb=$(rss "$qpid")
d_kb=0
for p in $(pgrep -P "$dpid" 2>/dev/null) "$dpid"; do d_kb=$((d_kb + $(rss "$p"))); done
echo "memory (resident): quillex ${q_kb} kB, Debian dictd ${d_kb} kB"
