#!/usr/bin/env bash
# Installs what is missing, builds Envelopia and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENVELOPIA_BENCHMARKS=OFF >/dev/null
cmake --build build --target envelopia
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run Envelopia without a screen, use: xvfb-run ./run.sh" >&2
  exit 1
fi
exec ./build/program/envelopia "$@"
