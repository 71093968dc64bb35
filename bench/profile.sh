#!/usr/bin/env bash
# Profiles one server under load with perf: bench/profile.sh [ours|nginx] [connections]
# Prints the top entries of the report (self time, kernel and user).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
SERVER=${1:-ours}
CONNECTIONS=${2:-64}

prepare
if [ "$SERVER" = nginx ]; then
    start_nginx
    pid=$NGINX_PID port=$NGINX_PORT
else
    start_ours
    pid=$OURS_PID port=$PORT
fi
perf record -q -g -F 4999 -o "$WORK/perf.data" -p "$pid" -- sleep "$DURATION" >/dev/null 2>&1 &
recorder=$!
load "$port" "$CONNECTIONS" "$DURATION"
wait "$recorder" || true
[ -n "${PERF_KEEP:-}" ] && cp "$WORK/perf.data" "$PERF_KEEP"
perf report -i "$WORK/perf.data" --no-children --stdio --percent-limit 0.7 -g none 2>/dev/null \
    | grep -v '^#' | grep -v '^$' | head -${TOP:-45}
if [ -n "${PERF_CALLERS:-}" ]; then
    perf report -i "$WORK/perf.data" --children --stdio --percent-limit 2 -g caller,0.5,callee,function,percent 2>/dev/null \
        | grep -v '^$' | head -300
fi
