#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, three ways:
#   build/           unit and whole-program tests on the headless platform, and
#                    end-to-end tests of the real program under Xvfb, bare and
#                    under openbox (each test starts its own server);
#   build-sanitize/  the same suite built with AddressSanitizer (leak detection
#                    on) and UndefinedBehaviorSanitizer;
#   build-fuzz/      the picture decoders under libFuzzer for FUZZ_RUNS inputs
#                    (default 300000), seeded with the program's own pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_dependencies.sh --tests
jobs=$(nproc)

echo "=== build/: the tests"
cmake -S . -B build -DXINGLAN_TESTS=ON -DXINGLAN_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "=== build-sanitize/: the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DXINGLAN_SANITIZE=ON -DXINGLAN_TESTS=ON -DXINGLAN_BENCH=OFF -DXINGLAN_TOOLS=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "=== build-fuzz/: the picture decoders under libFuzzer"
bash tools/run_fuzz.sh "${FUZZ_RUNS:-300000}"
