#!/usr/bin/env bash
# Builds the letter writer's fuzz target with clang and libFuzzer and runs
# it on the seed corpus for a while: scripts/fuzz.sh [SECONDS]. Findings
# land in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DENVELOPIA_FUZZ=ON -DENVELOPIA_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target envelopia_fuzz_letters
mkdir -p build-fuzz/corpus build-fuzz/findings
cp -n fuzz/corpus/* build-fuzz/corpus/ 2>/dev/null || true
QT_QPA_PLATFORM=offscreen ./build-fuzz/fuzz/envelopia_fuzz_letters -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=10 -max_len=65536 -artifact_prefix=build-fuzz/findings/ build-fuzz/corpus
