#!/bin/sh
# startup.sh -- the start-up of the quillex tool: `quillex --version` against
# a static C hello-world compiled here, in the same run (200 pairs, the
# median of the pairs' ratios; bench/process_pairs.cpp). Target: at most 2x.
# Usage: startup.sh <quillex> <process_pairs>
set -eu
tool=${1:?usage: startup.sh <quillex> <process_pairs>}
pairs=${2:?usage: startup.sh <quillex> <process_pairs>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n' > "$work/hello.c"
cc -O2 -static -o "$work/hello.linked" "$work/hello.c" || { echo "cannot link a static C program (libc6-dev)" >&2; exit 1; }
# Both run from copies, as installed programs do: a file the linker has just
# written starts measurably slower from the page cache than a copy of it
# (its page faults cost more), which says nothing of the program.
cp "$work/hello.linked" "$work/hello"
cp "$tool" "$work/quillex"
tool="$work/quillex"
"$pairs" --target 0.5 --repeat 200 \
    --label-a "quillex --version" --label-b "static C hello-world (reference)" \
    -- "$tool" --version -- "$work/hello"
