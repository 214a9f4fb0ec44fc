#!/usr/bin/env bash
# setup.sh -- installs the Debian packages that the build, the tests, the
# fuzz targets and the benchmarks need. A no-op when all are present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev lld pkg-config
  zlib1g-dev libsqlite3-dev libdeflate-dev
  libgtest-dev libbenchmark-dev
  gzip
  libcli11-dev nlohmann-json3-dev
  dict-gcide stardict-tools python3
  libcpp-httplib-dev dict dictd dictfmt dictzip sdcv
  chromium nodejs fonts-ipafont-gothic
  libicu-dev libre2-dev libedit-dev libhunspell-dev hunspell-en-us hunspell-de-de
  dict-freedict-eng-deu dict-freedict-fra-eng dict-wn dict-jargon dict-foldoc dict-vera
)
# Optional: the LZO1X decoder's test compares it with liblzo2 when it is
# installed. The library and the tool never link it (it is GPL).
OPTIONAL=(liblzo2-dev)

# npm comes with some builds of nodejs (whose package then conflicts with
# Debian's npm): it is asked for only when no npm is on the path.
if ! command -v npm >/dev/null; then
  PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
for p in "${OPTIONAL[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$p" >&2 ||
      echo "setup: $p could not be installed; its comparison test will be skipped" >&2
  fi
done

# Playwright and axe-core for the web viewer's browser test, from the npm
# registry, into tests/browser/node_modules (Playwright drives the system's
# Chromium; no browser is downloaded; axe-core checks the pages' access for
# screen readers and keyboards). The test skips itself when this could not
# be installed.
browser="$(dirname "$0")/../tests/browser"
if { [ ! -d "$browser/node_modules/playwright-core" ] || [ ! -d "$browser/node_modules/axe-core" ]; } &&
   command -v npm >/dev/null; then
  (cd "$browser" && npm ci --no-audit --no-fund --silent >&2) ||
    echo "setup: playwright-core could not be installed; the browser test will be skipped" >&2
fi
