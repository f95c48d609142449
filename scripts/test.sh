#!/usr/bin/env bash
# All tests: the suite once, under AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmarks are compiled there too, not run),
# then every fuzz target for a bounded time, as many at once as there are CPUs.
# Sets up everything it needs on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-45}
jobs=$(nproc)

scripts/deps.sh

echo "== tests with sanitizers" >&2
scripts/build.sh build-asan -DFERNWICK_WERROR=ON -DFERNWICK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing (${fuzz_seconds}s per target)" >&2
scripts/build.sh build-fuzz -DFERNWICK_FUZZ=ON -DFERNWICK_TESTS=OFF -DFERNWICK_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo --target fuzz_all
# The engine target's first byte picks the display options (0x7F: all on);
# its seeds are the example project and the golden inputs.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/engine_seeds"
for f in examples/*.bas examples/*.cls examples/*.frm testdata/trees/*.bas testdata/trees/*.cls testdata/trees/*.frm; do
  { printf '\x7f'; cat "$f"; } >"$work/engine_seeds/$(basename "$f")"
done

# fuzz TARGET: runs one target on a fresh corpus; its log is kept on failure.
fuzz() {
  local target=$1 name seeds
  name=$(basename "$target")
  seeds=$PWD/fuzz/seeds/${name#fuzz_}
  [ "$name" = fuzz_engine ] && seeds=$work/engine_seeds
  [ -d "$seeds" ] || seeds=""
  mkdir "$work/$name"
  if "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$work/$name" $seeds >"$work/$name.log" 2>&1; then
    echo "-- $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs" >&2
  else
    echo "-- $name FAILED" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
}

status=0
running=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  if ((running >= jobs)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
