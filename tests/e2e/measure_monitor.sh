#!/usr/bin/env bash
# How fast zbctl monitor decodes: the simulated decoder sends passings for SECONDS (default 10)
# at RATE per second (default "max": as fast as the pseudo-terminal takes them); the monitor
# decodes them. Prints passings sent and decoded, passings per second, the monitor's CPU use.
#   tests/e2e/measure_monitor.sh [BUILD_DIR] [SECONDS] [RATE]
set -euo pipefail
BUILD="${1:-build}"
SECONDS_TO_RUN="${2:-10}"
RATE="${3:-max}"
ZBCTL="$BUILD/tools/zbctl/zbctl"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$ZBCTL" sim --seed 1 --auto --passings "$RATE" --link "$WORK/line" >"$WORK/sim.out" 2>"$WORK/sim.err" &
SIM=$!
for _ in $(seq 50); do [ -L "$WORK/line" ] && break; sleep 0.1; done

START=$(date +%s.%N)
/usr/bin/time -f "%U %S" -o "$WORK/time" "$ZBCTL" monitor --device "$WORK/line" >"$WORK/lines" 2>"$WORK/monitor.err" &
MONITOR=$!
sleep "$SECONDS_TO_RUN"
kill -INT "$SIM"
wait "$SIM"
wait "$MONITOR" || true  # the line goes away with the simulator: status 1 is expected
END=$(date +%s.%N)

SENT=$(grep -o '[0-9]* passings' "$WORK/sim.err" | grep -o '[0-9]*')
DECODED=$(wc -l <"$WORK/lines")
KO=$(grep -c 'KO\|Ko' "$WORK/lines" || true)
read -r USER_S SYS_S < <(tail -n 1 "$WORK/time")
ELAPSED=$(echo "$END - $START" | bc -l)
echo "passings sent:    $SENT"
echo "passings decoded: $DECODED (checksum failures: $KO)"
printf 'decoded per second: %.0f over %.1f s\n' "$(echo "$DECODED / $ELAPSED" | bc -l)" "$ELAPSED"
printf 'monitor CPU: %.2f s user + %.2f s system = %.0f%% of one core\n' "$USER_S" "$SYS_S" \
    "$(echo "($USER_S + $SYS_S) * 100 / $ELAPSED" | bc -l)"
grep -oE '(Prg|Progr)=\([0-9]+\)' "$WORK/lines" | grep -oE '[0-9]+' |
    awk '{ if ($1 != p + 1) bad++; p = $1 } END { printf "numbered passings: %d, out of order or missing: %d\n", NR, bad }'
[ "$SENT" = "$DECODED" ]
