#!/usr/bin/env bash
# run.sh -- the project's entry points on a fresh Debian machine.
#   ./run.sh demo    install, build what the demo needs (quietly), look words up in the sample books
#   ./run.sh test    install, build, run every test (plain and sanitizer builds)
#   ./run.sh build   install and build only (build/release)
#   ./run.sh serve   install, build, and open the web viewer on the sample dictionaries
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc 2>/dev/null || echo 2)

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Builds only the targets named, quietly: the build's lines go to a log
# that is shown (its end) only when the build fails.
build_quietly() {  # dir, targets...
  local dir=$1; shift
  mkdir -p "$dir"
  local log="$dir/build.log"
  if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build "$dir" -j "$JOBS" --target "$@"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "run.sh: the build failed; the whole log is $log" >&2
    exit 1
  fi
}

case "${1:-}" in
  build)
    bash tools/setup.sh
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
    ;;
  demo)
    bash tools/setup.sh
    build_quietly build/release quillex_cli quillex_serve qx_samples
    bash samples/demo.sh build/release/quillex
    ;;
  serve)
    bash tools/setup.sh
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
    bash samples/serve.sh build/release/quillex
    ;;
  test)
    bash tools/setup.sh
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
    (cd build/release && ctest --output-on-failure -j "$JOBS" --timeout 900)
    if [ "${QX_SKIP_SANITIZE:-0}" != "1" ]; then
      configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF
      (cd build/asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$JOBS" --timeout 1800)
    fi
    ;;
  *)
    echo "usage: ./run.sh demo|test|build|serve" >&2
    exit 2
    ;;
esac
