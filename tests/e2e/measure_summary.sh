#!/usr/bin/env bash
# Memory of zbctl monitor --summary over a long flood: the simulated decoder sends passings as fast
# as the pseudo-terminal takes them for SECONDS (default 60) from a field of RIDERS transponders
# (default 60); the monitor keeps its summary. Prints the monitor's resident memory a second after
# the start and at the end, the passings sent and counted, and the summary's last lines.
#   tests/e2e/measure_summary.sh [BUILD_DIR] [SECONDS] [RIDERS]
set -euo pipefail
BUILD="${1:-build}"
SECONDS_TO_RUN="${2:-60}"
RIDERS="${3:-60}"
ZBCTL="$BUILD/tools/zbctl/zbctl"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

"$ZBCTL" sim --seed 1 --auto --passings max --riders "$RIDERS" --weak 1 --link "$WORK/line" \
    >"$WORK/sim.out" 2>"$WORK/sim.err" &
SIM=$!
for _ in $(seq 50); do [ -L "$WORK/line" ] && break; sleep 0.1; done

# JSON: the document is all the output, so no journal line is written anywhere.
"$ZBCTL" monitor --device "$WORK/line" --summary --format json >"$WORK/summary.json" 2>"$WORK/monitor.err" &
MONITOR=$!
sleep 1
START_KB=$(rss_kb "$MONITOR")
sleep "$((SECONDS_TO_RUN - 1))"
END_KB=$(rss_kb "$MONITOR")
kill -INT "$MONITOR"
wait "$MONITOR" || true
kill -INT "$SIM"
wait "$SIM"

SENT=$(grep -o '[0-9]* passings' "$WORK/sim.err" | grep -o '[0-9]*')
COUNTED=$(grep -o '"messages": [0-9]*' "$WORK/summary.json" | head -n 1 | grep -o '[0-9]*')
ROWS=$(grep -c '"TXT"' "$WORK/summary.json")
echo "run:                ${SECONDS_TO_RUN} s, passings as fast as the line takes them, ${RIDERS} transponders"
echo "passings sent:      $SENT (the monitor stopped first: the last ones were still on the line)"
echo "messages counted:   $COUNTED in $ROWS transponder records"
echo "monitor RSS:        ${START_KB} kB after 1 s, ${END_KB} kB at the end"
grep -E '"perSecond"|"seconds"' "$WORK/summary.json" | tr -d ' ,'
