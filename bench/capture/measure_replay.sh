#!/usr/bin/env bash
# How fast zbctl replay --as-fast feeds zbctl monitor over a pseudo-terminal: makes a capture of
# MESSAGES passings and readings (default 500000), replays it as fast as the line takes it into
# the monitor, and prints the messages decoded, per second, and whether any was lost.
# Compare with tests/e2e/measure_monitor.sh (the monitor against a flooding simulator).
#   bench/capture/measure_replay.sh [BUILD_DIR] [MESSAGES]
set -euo pipefail
BUILD="${1:-build}"
MESSAGES="${2:-500000}"
ZBCTL="$BUILD/tools/zbctl/zbctl"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/capture/capture_bench" make "$WORK/flood.cap" "$MESSAGES"
"$ZBCTL" replay "$WORK/flood.cap" --as-fast --link "$WORK/line" >"$WORK/replay.out" 2>"$WORK/replay.err" &
REPLAY=$!
for _ in $(seq 50); do [ -L "$WORK/line" ] && break; sleep 0.1; done

START=$(date +%s.%N)
# The replay's end takes the device away: the monitor's status 1 is expected.
/usr/bin/time -f "%U %S" -o "$WORK/time" "$ZBCTL" monitor --device "$WORK/line" >"$WORK/lines" 2>"$WORK/monitor.err" || true
END=$(date +%s.%N)
wait "$REPLAY"

DECODED=$(wc -l <"$WORK/lines")
read -r USER_S SYS_S < <(tail -n 1 "$WORK/time")
ELAPSED=$(echo "$END - $START" | bc -l)
echo "messages in the capture: $MESSAGES"
echo "messages decoded:        $DECODED"
printf 'decoded per second: %.0f over %.1f s\n' "$(echo "$DECODED / $ELAPSED" | bc -l)" "$ELAPSED"
printf 'monitor CPU: %.2f s user + %.2f s system = %.0f%% of one core\n' "$USER_S" "$SYS_S" \
    "$(echo "($USER_S + $SYS_S) * 100 / $ELAPSED" | bc -l)"
cat "$WORK/replay.err"
[ "$DECODED" = "$MESSAGES" ]
