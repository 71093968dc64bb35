# Shared by run.sh and profile.sh: the two servers, the load and the probes.
# Everything listens and connects on 127.0.0.1 only.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH=$ROOT/bench
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
PROGRAM=$BUILD/vumo_qrcode
PORT=10999
NGINX_PORT=${NGINX_PORT:-18099}
SERVER_CORE=${SERVER_CORE:-1}
CLIENT_CORES=${CLIENT_CORES:-2-5}
WRK_THREADS=${WRK_THREADS:-4}
DURATION=${DURATION:-5}
PORT_WAIT_SECONDS=${PORT_WAIT_SECONDS:-600}
KEY_NAME="bench.$(( $(date +%Y) - 1900 )).key"

OURS_PID=""
NGINX_PID=""
STARTUP_MS=()

prepare() {
    "$ROOT/scripts/install-deps.sh" nginx wrk linux-perf strace
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" --target vumo_qrcode -j "$(nproc)" >/dev/null
    WORK=$(mktemp -d /tmp/vumo-bench.XXXXXX)
    trap cleanup EXIT
    KEY_FOLDER=$WORK/home/Documents/VELDORAN2/Clefs2
    mkdir -p "$KEY_FOLDER" "$WORK/nginx"
    # A made-up key of 4000 characters: the bench never holds a real one.
    python3 -c 'import random, string; random.seed(7); print("".join(random.choices(string.ascii_letters + string.digits, k=4000)), end="")' \
        >"$KEY_FOLDER/$KEY_NAME"
    cat >"$WORK/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log;
events { worker_connections 16384; }
http {
    access_log off;
    keepalive_timeout 0;
    default_type text/html;
    client_body_temp_path $WORK/nginx/body;
    proxy_temp_path $WORK/nginx/proxy;
    fastcgi_temp_path $WORK/nginx/fastcgi;
    uwsgi_temp_path $WORK/nginx/uwsgi;
    scgi_temp_path $WORK/nginx/scgi;
    server {
        listen 127.0.0.1:$NGINX_PORT;
        root $KEY_FOLDER;
    }
}
CONF
}

cleanup() {
    stop_ours
    stop_nginx
    [ -n "${WORK:-}" ] && rm -rf "$WORK"
}

# Waits for a process that is not a child of this shell.
wait_gone() {
    local pid=$1 i
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
}

port_taken() { ss -Htln "sport = :$1" | grep -q .; }

# Others' tests listen on the program's fixed port too: wait until it is free,
# start, and start again when someone took the port meanwhile.
start_ours() {
    local attempt reply rc deadline=$((SECONDS + PORT_WAIT_SECONDS))
    for attempt in $(seq 50); do
        while port_taken "$PORT"; do
            [ "$SECONDS" -lt "$deadline" ] || { echo "port $PORT stays taken" >&2; return 1; }
            sleep 0.2
        done
        rc=0
        reply=$(taskset -c "$CLIENT_CORES" python3 "$BENCH/launch.py" --program "$PROGRAM" \
            --home "$WORK/home" --core "$SERVER_CORE" --port "$PORT" --key-name "$KEY_NAME" \
            --key-file "$KEY_FOLDER/$KEY_NAME" --log "$WORK/program.log") || rc=$?
        if [ "$rc" -eq 0 ]; then
            OURS_PID=${reply% *}
            STARTUP_MS+=("${reply#* }")
            return 0
        fi
        sleep 0.5
    done
    echo "the program did not start answering (see its log)" >&2
    return 1
}

stop_ours() {
    [ -n "$OURS_PID" ] || return 0
    kill -TERM "$OURS_PID" 2>/dev/null || true
    wait_gone "$OURS_PID"
    OURS_PID=""
}

start_nginx() {
    local i
    if port_taken "$NGINX_PORT"; then
        echo "port $NGINX_PORT is taken: choose another with NGINX_PORT=" >&2
        return 1
    fi
    taskset -c "$SERVER_CORE" nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" &
    NGINX_PID=$!
    for i in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$NGINX_PORT") 2>/dev/null && return 0
        sleep 0.05
    done
    echo "nginx did not start" >&2
    return 1
}

stop_nginx() {
    [ -n "$NGINX_PID" ] || return 0
    kill -TERM "$NGINX_PID" 2>/dev/null || true
    wait "$NGINX_PID" 2>/dev/null || true
    NGINX_PID=""
}

# Prints "req/s p50us p99us requests socket-errors status-errors".
load() {
    local port=$1 connections=$2 seconds=${3:-$DURATION}
    echo "  $connections connections to port $port for ${seconds} s" >&2
    local threads=$(( connections < WRK_THREADS ? connections : WRK_THREADS ))
    taskset -c "$CLIENT_CORES" wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s \
        -s "$BENCH/close.lua" "http://127.0.0.1:$port/$KEY_NAME" | awk '$1 == "RESULT" { $1 = ""; print substr($0, 2) }'
}

open_descriptors() { ls "/proc/$1/fd" 2>/dev/null | wc -l; }

rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status"; }

# Holds `count` idle connections to `port`; IDLE_PID is the holder, which
# returns once the server has taken them all.
hold_idle() {
    local port=$1 count=$2 pid=$3 before i
    before=$(open_descriptors "$pid")
    IDLE_SERVER=$pid IDLE_BEFORE=$before
    taskset -c "$CLIENT_CORES" python3 "$BENCH/idle_clients.py" "$port" "$count" >"$WORK/idle.out" &
    IDLE_PID=$!
    for i in $(seq 400); do
        grep -q ready "$WORK/idle.out" 2>/dev/null && [ "$(open_descriptors "$pid")" -ge $((before + count)) ] && return 0
        sleep 0.05
    done
    echo "the server did not take $count idle connections" >&2
    return 1
}

# Returns once the server has closed them again.
release_idle() {
    local i
    kill -TERM "$IDLE_PID" 2>/dev/null || true
    wait "$IDLE_PID" 2>/dev/null || true
    for i in $(seq 200); do
        [ "$(open_descriptors "$IDLE_SERVER")" -le $((IDLE_BEFORE + 16)) ] && return 0
        sleep 0.05
    done
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
