#!/bin/sh
# dictd_bench.sh -- lookups per second of `quillex dictd` against Debian's
# dictd serving the same data, in the same run, over one connection and
# over 16 at once (bench/dict_load.cpp makes the load; everything stays on
# 127.0.0.1). The data: Debian's dict-gcide, served by dictd from its own
# files and by quillex from the StarDict made of them
# (bench/make_gcide_stardict.sh); and the sample glossary.
# Usage: dictd_bench.sh BUILD_FOLDER [LOOKUPS]
set -eu
build=${1:?usage: dictd_bench.sh BUILD_FOLDER [LOOKUPS]}
lookups=${2:-4000}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/quillex"
load="$build/dict_load"
work=$(mktemp -d)
chmod 755 "$work"
# dictd gives up root for its own user, which must be able to write its log.
mkdir "$work/dictd" && chmod 1777 "$work/dictd"
qpid=""; dpid=""
trap 'kill $qpid $dpid 2>/dev/null; rm -rf "$work"' EXIT
for p in /usr/sbin/dictd /usr/share/dictd/gcide.index; do
    [ -e "$p" ] || { echo "dictd_bench: needs $p (Debian packages dictd, dict-gcide)" >&2; exit 1; }
done
sh "$here/make_gcide_stardict.sh" "$build/bench-data/gcide"

# 100 words of the dictionary, the same for both servers.
cut -f1 /usr/share/dictd/gcide.index | grep -v '^00' | grep -v '[^A-Za-z -]' | awk 'NR % 1777 == 0' | head -100 > "$work/words"

port_q=$((20000 + $$ % 10000)); port_d=$((port_q + 1))
"$tool" dictd --port "$port_q" --dict "$build/bench-data/gcide/gcide.ifo" --data "$work/data" > "$work/quillex.out" 2>&1 &
qpid=$!
cat > "$work/dictd.conf" <<CONF
global {
  listen_to 127.0.0.1
  port $port_d
  pid_file $work/dictd/dictd.pid
}
access { allow * }
database gcide { data /usr/share/dictd/gcide.dict.dz index /usr/share/dictd/gcide.index }
CONF
/usr/sbin/dictd -d nodetach -c "$work/dictd.conf" -L "$work/dictd/dictd.log" > "$work/dictd.out" 2>&1 &
dpid=$!
sleep 2
for conns in 1 16; do
    n=$lookups
    [ "$conns" = 1 ] && n=$((lookups / 4))
    q=$("$load" 127.0.0.1 "$port_q" "$conns" "$n" '*' "$work/words" || true)
    d=$("$load" 127.0.0.1 "$port_d" "$conns" "$n" gcide "$work/words" || true)
    qr=$(echo "$q" | sed -n 's/.*: \([0-9]*\) lookups\/s.*/\1/p')
    dr=$(echo "$d" | sed -n 's/.*: \([0-9]*\) lookups\/s.*/\1/p')
    echo "quillex dictd, $conns connection(s): $q"
    echo "Debian dictd,  $conns connection(s): $d"
    echo "ratio (quillex / dictd): $(awk "BEGIN { if (${dr:-0} > 0) printf \"%.2f\", ${qr:-0} / ${dr:-0}; else print \"-\" }") (target at least 1)"
done
