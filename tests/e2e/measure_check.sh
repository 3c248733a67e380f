#!/usr/bin/env bash
# What zbctl check adds to an exchange: the simulated decoder answers at once (delay 0), then after
# DELAY ms (default 50); check runs CYCLES cycles (default 100) of the four queries with no pause.
# Prints the answer times check measured. With delay 0 they are all the measuring adds, on top of
# the simulator's own reading and writing; with DELAY they sit that far above the delay.
#   tests/e2e/measure_check.sh [BUILD_DIR] [CYCLES] [DELAY]
set -euo pipefail
BUILD="${1:-build}"
CYCLES="${2:-100}"
DELAY="${3:-50}"
ZBCTL="$BUILD/tools/zbctl/zbctl"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for delay in 0 "$DELAY"; do
    "$ZBCTL" sim --seed 1 --answer-delay "$delay" --link "$WORK/line" >/dev/null 2>&1 &
    SIM=$!
    for _ in $(seq 50); do [ -L "$WORK/line" ] && break; sleep 0.1; done
    echo "answer delay ${delay} ms, ${CYCLES} cycles:"
    "$ZBCTL" check --device "$WORK/line" --cycles "$CYCLES" --pause 0 --timeout 2000 2>/dev/null |
        sed -n '2,6p'
    kill -INT "$SIM"
    wait "$SIM"
    rm -f "$WORK/line"
done
