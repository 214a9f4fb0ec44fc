#!/usr/bin/env bash
# serve.sh -- what `./run.sh serve` runs: the web viewer on the sample
# glossary in every format (written by the build into samples/glossary
# beside the tool), with the DSL source indexed first. Ctrl-C ends it.
set -euo pipefail
tool=${1:-build/release/quillex}
glossary=${2:-$(dirname "$tool")/samples/glossary}
[ -d "$glossary" ] || { echo "serve: no sample glossary at $glossary (build the qx_samples target)" >&2; exit 1; }
[ -f "$glossary/dsl/glossary.dsl.ebd" ] || "$tool" dsl index "$glossary/dsl/glossary.dsl" >/dev/null
exec "$tool" serve --dicts "$glossary" --data "$(dirname "$tool")/samples/viewer-data" --port "${QX_PORT:-8080}"
