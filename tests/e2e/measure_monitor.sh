#!/usr/bin/env bash
# How fast zbctl monitor decodes: the simulated decoder sends passings for SECONDS (default 10)
# at RATE per second (default "max": as fast as the line takes them); the monitor decodes them.
# Prints passings sent and decoded, passings per second, the monitor's CPU use.
#   tests/e2e/measure_monitor.sh [BUILD_DIR] [SECONDS] [RATE] [MODE]
# MODE pty (default): over a pseudo-terminal. MODE tcp: over a pseudo-terminal, then over TCP on
# the loopback address (zbctl sim --listen), and both rates side by side.
# Exit status 0 when no passing was lost.
set -euo pipefail
BUILD="${1:-build}"
SECONDS_TO_RUN="${2:-10}"
RATE="${3:-max}"
MODE="${4:-pty}"
ZBCTL="$BUILD/tools/zbctl/zbctl"
WORK="$(mktemp -d)"
SIM=""
MONITOR=""
cleanup() {
    [ -n "$MONITOR" ] && kill "$MONITOR" 2>/dev/null || true
    [ -n "$SIM" ] && kill "$SIM" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

case "$MODE" in
    pty) LINES_TO_MEASURE=(pty) ;;
    tcp) LINES_TO_MEASURE=(pty tcp) ;;
    *)
        echo "measure_monitor.sh: MODE is pty or tcp" >&2
        exit 2
        ;;
esac

# The simulated decoder on LINE (pty or tcp); sets DEVICE to what the monitor opens.
start_sim() {
    local line=$1 dir=$2
    if [ "$line" = pty ]; then
        "$ZBCTL" sim --seed 1 --auto --passings "$RATE" --link "$dir/line" >"$dir/sim.out" 2>"$dir/sim.err" &
        SIM=$!
        for _ in $(seq 50); do [ -L "$dir/line" ] && break; sleep 0.1; done
        DEVICE="$dir/line"
    else
        "$ZBCTL" sim --seed 1 --auto --passings "$RATE" --listen 127.0.0.1:0 >"$dir/sim.out" 2>"$dir/sim.err" &
        SIM=$!
        for _ in $(seq 50); do [ -s "$dir/sim.out" ] && break; sleep 0.1; done
        DEVICE="$(head -n 1 "$dir/sim.out")"
    fi
}

# Measures over LINE; prints the figures and sets RATE_OF_<LINE>; false when passings were lost.
measure() {
    local line=$1 dir="$WORK/$1"
    mkdir -p "$dir"
    start_sim "$line" "$dir"
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f "%U %S" -o "$dir/time" "$ZBCTL" monitor --device "$DEVICE" >"$dir/lines" 2>"$dir/monitor.err" &
    MONITOR=$!
    sleep "$SECONDS_TO_RUN"
    kill -INT "$SIM"
    wait "$SIM"
    SIM=""
    wait "$MONITOR" || true # the line goes away with the simulator: status 1 is expected
    MONITOR=""
    end=$(date +%s.%N)

    local sent decoded ko user_s sys_s elapsed rate
    sent=$(grep -o '[0-9]* passings' "$dir/sim.err" | grep -o '[0-9]*')
    decoded=$(wc -l <"$dir/lines")
    ko=$(grep -c 'KO\|Ko' "$dir/lines" || true)
    read -r user_s sys_s < <(tail -n 1 "$dir/time")
    elapsed=$(echo "$end - $start" | bc -l)
    rate=$(printf '%.0f' "$(echo "$decoded / $elapsed" | bc -l)")
    printf -v "RATE_OF_$line" '%s' "$rate"
    echo "[$line] device: $DEVICE"
    echo "[$line] passings sent:    $sent"
    echo "[$line] passings decoded: $decoded (checksum failures: $ko)"
    printf '[%s] decoded per second: %s over %.1f s\n' "$line" "$rate" "$elapsed"
    printf '[%s] monitor CPU: %.2f s user + %.2f s system = %.0f%% of one core\n' "$line" \
        "$user_s" "$sys_s" "$(echo "($user_s + $sys_s) * 100 / $elapsed" | bc -l)"
    grep -oE '(Prg|Progr)=\([0-9]+\)' "$dir/lines" | grep -oE '[0-9]+' |
        awk -v line="$line" '{ if ($1 != p + 1) bad++; p = $1 }
            END { printf "[%s] numbered passings: %d, out of order or missing: %d\n", line, NR, bad }'
    [ "$sent" = "$decoded" ]
}

LOST=0
for line in "${LINES_TO_MEASURE[@]}"; do
    measure "$line" || LOST=1
done
if [ "$MODE" = tcp ]; then
    echo "decoded per second: pty $RATE_OF_pty, tcp $RATE_OF_tcp"
fi
exit "$LOST"
