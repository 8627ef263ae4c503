#!/usr/bin/env bash
# Builds the picture-decoding fuzzer (tests/fuzz, clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for RUNS inputs (default 300000, one to two minutes), seeded with the
# program's own pictures and small variants of them. A crash, leak, timeout or running out of memory ends it with a non-zero
# status, and the input that caused it is kept in build-fuzz/.
#
# Usage: bash tools/run_fuzz.sh [RUNS [more libFuzzer options...]]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-300000}
shift || true
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

# The seeds: the program's pictures, and small variants of them in other codings
# (tests/fuzz/make_seeds.sh). New inputs go to a fresh corpus.
seeds=build-fuzz/seeds corpus=build-fuzz/corpus
rm -rf "$seeds" "$corpus"
mkdir -p "$seeds" "$corpus"
# Only the 1x pictures: their 2x and 3x renditions are the same codings, and
# the largest seed sets how long an input may grow (a 300 KB ball at 3x would
# slow every run down).
cp src/symbols/pictures/symbol_[0-9][0-9].jpg src/ui/pictures/ball.gif src/ui/pictures/banner.gif tests/fuzz/seeds/* \
  "$seeds/"
log=build-fuzz/fuzz.log
if ! build-fuzz/picture_fuzzer -runs="$runs" -dict=tests/fuzz/picture.dict -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/ "$@" "$corpus" "$seeds" >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "The fuzzer found a fault (whole log: $log)." >&2
  exit 1
fi
grep -E '^(Done|stat::)' "$log"
