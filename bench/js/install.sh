#!/bin/sh
# install.sh -- installs the JavaScript comparison references of the
# benchmarks (js-mdict 7, see package.json) into bench/js/node_modules with
# npm. Run once before bench/mdict_vs_js.sh; nothing outside bench/js is
# written.
set -eu
cd "$(dirname "$0")"
command -v npm > /dev/null || { echo "needs npm (Debian package npm)" >&2; exit 1; }
npm install --no-audit --no-fund --no-package-lock
