#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs one or all of
# them: scripts/fuzz.sh [SECONDS] [TARGET]. Each target starts from its kept
# corpus (fuzz/corpus/TARGET) and its words (fuzz/TARGET.dict when there is
# one); afterwards the inputs that reached new code are merged back into the
# kept corpus, minimised, so the tests replay them. Findings land in
# build-fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
only=${2:-}
targets=(letters address-book envelope-data label-data profile printer-settings recent-books logo import vcard sheet-catalogue
         server-answers server-state server-cards)
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }
if [ -n "$only" ] && [[ ! " ${targets[*]} " == *" $only "* ]]; then
  echo "unknown target $only; the targets: ${targets[*]}" >&2
  exit 2
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DENVELOPIA_FUZZ=ON -DENVELOPIA_BENCHMARKS=OFF >/dev/null
for target in "${targets[@]}"; do
  [ -n "$only" ] && [ "$only" != "$target" ] && continue
  cmake --build build-fuzz --target "envelopia_fuzz_$target"
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target" "fuzz/corpus/$target"
  words=()
  case "$target" in
    letters) words=(-dict=fuzz/rtf.dict) ;;
    import) words=(-dict=fuzz/import.dict) ;;
    vcard | server-cards) words=(-dict=fuzz/vcard.dict) ;;
    printer-settings) words=(-dict=fuzz/printer-settings.dict) ;;
  esac
  echo "== $target: $seconds s"
  QT_QPA_PLATFORM=offscreen "./build-fuzz/fuzz/envelopia_fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -max_len=65536 "${words[@]}" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target/" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
  # Kept: what reaches new edges (not every new counter), so the corpus stays small.
  QT_QPA_PLATFORM=offscreen "./build-fuzz/fuzz/envelopia_fuzz_$target" -merge=1 -use_counters=0 -use_value_profile=0 \
    -rss_limit_mb=2048 -timeout=10 \
    "fuzz/corpus/$target" "build-fuzz/corpus/$target" 2>/dev/null
done
