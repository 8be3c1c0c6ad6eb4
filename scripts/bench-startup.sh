#!/usr/bin/env bash
# Start-up to the visible main window against a toolkit hello-world window,
# both started the same way on one X server (Xvfb), alternately, RUNS times
# each (default 9); prints the medians and their ratio. Uses the release
# tree: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release &&
# cmake --build build-rel --target envelopia envelopia_hello_window
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
program=build-rel/program/envelopia
hello=build-rel/bench/envelopia_hello_window
for binary in "$program" "$hello"; do
  [ -x "$binary" ] || { echo "$binary is not built (see the comment at the top)" >&2; exit 1; }
done
home=$(mktemp -d /tmp/envelopia-startup.XXXXXX)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$home"' EXIT
Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=:97 QT_QPA_PLATFORM=xcb HOME="$home" ENVELOPIA_QUIT_WHEN_SHOWN=1
unset XDG_CONFIG_HOME
"$program" >/dev/null 2>&1 || true # the first start seeds the data folder: not measured
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'; }
program_times=(); hello_times=()
for ((i = 0; i < runs; ++i)); do
  program_times+=("$(seconds "$program")")
  hello_times+=("$(seconds "$hello")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p=$(median "${program_times[@]}")
h=$(median "${hello_times[@]}")
echo "envelopia to its main window: median ${p} s of ${runs}"
echo "hello-world main window:      median ${h} s of ${runs}"
echo "ratio: $(awk -v a="$p" -v b="$h" 'BEGIN { printf "%.2f\n", a / b }')"
