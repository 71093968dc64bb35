#!/usr/bin/env bash
# Measures the key server of the program against nginx serving the same key
# file, every request on a new connection, both pinned to one core in turn and
# wrk on others. Only for people: CI and `make test` never run it.
#   CONNECTIONS="1 16 64 256" DURATION=5 ROUNDS=2 SERVER_CORE=1 CLIENT_CORES=2-5 bench/run.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
CONNECTIONS=${CONNECTIONS:-1 16 64 256}
ROUNDS=${ROUNDS:-2}
IDLE_SMALL=1000
IDLE_LARGE=5000

prepare
declare -A RESULT

# Keeps the run with the most requests per second: other work on the machine
# only ever slows a run down.
keep_best() {
    local key=$1 result=$2
    if [ -z "${RESULT[$key]:-}" ] || awk -v a="${result%% *}" -v b="${RESULT[$key]%% *}" 'BEGIN { exit !(a > b) }'; then
        RESULT[$key]=$result
    fi
}

# The two servers take turns, so that a busy moment of the machine hits both.
for connections in $CONNECTIONS; do
    for round in $(seq "$ROUNDS"); do
        start_nginx
        keep_best "nginx,$connections" "$(load "$NGINX_PORT" "$connections")"
        stop_nginx
        start_ours
        keep_best "ours,$connections" "$(load "$PORT" "$connections")"
        stop_ours
    done
done

# System calls per request, counted by strace on the server at 16 connections.
syscalls_per_request() {
    local pid=$1 port=$2 name=$3 tracer requests calls
    strace -c -f -o "$WORK/strace.$name" -p "$(ls "/proc/$pid/task" | paste -sd' ')" 2>/dev/null &
    tracer=$!
    sleep 0.5
    requests=$(load "$port" 16 2 | awk '{ print $4 }')
    kill -INT "$tracer"
    wait "$tracer" 2>/dev/null || true
    calls=$(awk '$NF == "total" { print $4 }' "$WORK/strace.$name")
    awk -v c="$calls" -v r="$requests" 'BEGIN { printf "%.1f", c / r }'
    # The breakdown, per request, for whoever wants to look.
    awk -v r="$requests" '$4 ~ /^[0-9]+$/ && $NF != "total" { printf " %s %.2f", $NF, $4 / r }' \
        "$WORK/strace.$name" >"$WORK/breakdown.$name"
}

start_nginx
nginx_rest=$(rss_kb "$NGINX_PID")
hold_idle "$NGINX_PORT" "$IDLE_SMALL" "$NGINX_PID"
nginx_idle=$(rss_kb "$NGINX_PID")
release_idle
nginx_syscalls=$(syscalls_per_request "$NGINX_PID" "$NGINX_PORT" nginx)
stop_nginx

start_ours
ours_rest=$(rss_kb "$OURS_PID")
hold_idle "$PORT" "$IDLE_SMALL" "$OURS_PID"
ours_idle=$(rss_kb "$OURS_PID")
release_idle
stop_ours
start_ours
ours_syscalls=$(syscalls_per_request "$OURS_PID" "$PORT" ours)
stop_ours
start_ours
for round in $(seq "$ROUNDS"); do
    keep_best free "$(load "$PORT" 16)"
    hold_idle "$PORT" "$IDLE_LARGE" "$OURS_PID"
    keep_best held "$(load "$PORT" 16)"
    release_idle
done
stop_ours

echo
echo "Every request on a new connection; server on core $SERVER_CORE, wrk on cores $CLIENT_CORES; best of $ROUNDS runs of ${DURATION} s; $(nproc) cores."
printf '%-6s %6s %10s %9s %9s %7s %10s %10s\n' server conns 'req/s' 'p50 ms' 'p99 ms' errors 'req/s:ng' 'p99:ng'
for connections in $CONNECTIONS; do
    read -r nrate np50 np99 _ nerr nstatus <<<"${RESULT[nginx,$connections]}"
    for server in nginx ours; do
        read -r rate p50 p99 _ err status <<<"${RESULT[$server,$connections]}"
        awk -v s="$server" -v c="$connections" -v r="$rate" -v a="$p50" -v b="$p99" -v e="$((err + status))" \
            -v nr="$nrate" -v nb="$np99" 'BEGIN {
                printf "%-6s %6d %10.0f %9.3f %9.3f %7d %9.2fx %9.2fx\n", s, c, r, a / 1000, b / 1000, e, r / nr, b / nb }'
    done
done
echo
echo "Start to first answer (process start until port $PORT accepts and GET /$KEY_NAME returns its record), median of ${#STARTUP_MS[@]}: $(median "${STARTUP_MS[@]}") ms"
awk -v a="$ours_rest" -v b="$ours_idle" -v c="$nginx_rest" -v d="$nginx_idle" -v n="$IDLE_SMALL" 'BEGIN {
    printf "RSS at rest / with %d idle connections held: ours %.1f / %.1f MiB, nginx %.1f / %.1f MiB\n", n, a / 1024, b / 1024, c / 1024, d / 1024 }'
read -r free_rate _ <<<"${RESULT[free]}"
read -r held_rate _ <<<"${RESULT[held]}"
awk -v f="$free_rate" -v h="$held_rate" -v n="$IDLE_LARGE" 'BEGIN {
    printf "Ours at 16 connections: %.0f req/s with no idle connection, %.0f req/s with %d held: %.2fx\n", f, h, n, h / f }'
echo "System calls per request (strace -c, 16 connections): ours $ours_syscalls, nginx $nginx_syscalls"
echo "  ours: $(cat "$WORK/breakdown.ours")"
echo "  nginx: $(cat "$WORK/breakdown.nginx")"
