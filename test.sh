#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENVELOPIA_SANITIZE=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
# A CUPS server of the tests' own, so printing is tested on real print
# queues without touching the machine's printers (it needs root to start).
if [ "$(id -u)" -eq 0 ]; then
  cups_script="$PWD/tests/cups/start-private-cupsd.sh"
  cups_dir=$(mktemp -d /tmp/envelopia-cups.XXXXXX) # short: the socket path has a length limit
  # The cleanup keeps the tests' exit status: a server still writing its
  # cache while it stops must not turn a passing run into a failed one.
  trap 'status=$?; "$cups_script" "$cups_dir" stop || true; rm -rf "$cups_dir" 2>/dev/null || true; exit $status' EXIT
  export CUPS_SERVER="$("$cups_script" "$cups_dir")"
  export ENVELOPIA_TEST_CUPS_DIR="$cups_dir"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-test
# Side by side, one test per core (at least two); tests that share a server
# or a file of the run hold a lock (tests/SharedResources.cmake).
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -ge 2 ] || jobs=2
ctest --output-on-failure -j "$jobs" "$@"
