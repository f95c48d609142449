#!/usr/bin/env bash
# All tests: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz target for a bounded time.
# Sets up everything it needs on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-45}
jobs=$(nproc)

scripts/deps.sh

echo "== tests" >&2
scripts/build.sh build -DFERNWICK_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests with sanitizers" >&2
scripts/build.sh build-asan -DFERNWICK_WERROR=ON -DFERNWICK_SANITIZE=ON -DFERNWICK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing (${fuzz_seconds}s per target)" >&2
scripts/build.sh build-fuzz -DFERNWICK_FUZZ=ON -DFERNWICK_TESTS=OFF -DFERNWICK_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The engine target's first byte picks the display options (0x7F: all on);
# its seeds are the example project and the golden inputs.
engine_seeds=$(mktemp -d)
for f in examples/*.bas examples/*.cls examples/*.frm testdata/trees/*.bas testdata/trees/*.cls testdata/trees/*.frm; do
  { printf '\x7f'; cat "$f"; } >"$engine_seeds/$(basename "$f")"
done

for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds=fuzz/seeds/${name#fuzz_}
  [ "$name" = fuzz_engine ] && seeds=$engine_seeds
  [ -d "$seeds" ] || seeds=""
  echo "-- $name" >&2
  log=$(mktemp)
  if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$corpus" $seeds >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  tail -n 3 "$log" >&2
  rm -rf "$corpus" "$log"
done
rm -rf "$engine_seeds"
