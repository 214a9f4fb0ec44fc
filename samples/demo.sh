#!/usr/bin/env bash
# demo.sh -- what `./run.sh demo` shows: the tool's version, and lookups in
# the sample dictionaries once the tool can search.
set -euo pipefail
tool=${1:-build/release/quillex}
"$tool" --version
