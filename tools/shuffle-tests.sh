#!/usr/bin/env bash
# Runs every test binary of a build once with its tests in a random order (--gtest_shuffle), each from
# its own tests/<subsystem> folder as ctest does, and prints the seed so that a failing order can be
# replayed: ../../build/test_<sub> --gtest_shuffle --gtest_random_seed=SEED. The binaries run side by
# side; the tests within one binary run one after another. Usage: tools/shuffle-tests.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
seed=${VESPRA_SHUFFLE_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
echo "shuffle-tests: seed $seed"
logs=$(mktemp -d)
pids=()
names=()
for bin in "$build"/test_*; do
    [ -x "$bin" ] || continue
    name=$(basename "$bin")
    sub=${name#test_}
    ( cd "tests/$sub" && "$bin" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1 ) &
    pids+=($!)
    names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "shuffle-tests: ${names[$i]} passed ($(grep -m1 -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$logs/${names[$i]}.log"))"
    else
        failed=1
        echo "shuffle-tests: ${names[$i]} FAILED with seed $seed:"
        # Each failure with the lines that say what was expected and what came.
        grep -E -A6 '^\[  FAILED  \]|Failure' "$logs/${names[$i]}.log" | head -60
    fi
done
rm -rf "$logs"
exit $failed
