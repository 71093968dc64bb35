#!/usr/bin/env bash
# Makes the README's picture: the program's window on a virtual display, in a
# temporary home holding one sample key of this year. The QR code shows this
# machine's own network address.
# Usage: scripts/screenshot.sh [program] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/vumo_qrcode}
output=${2:-docs/screenshot.png}
port=10999
title=Vumo_QRCode

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
# Ends only what this script started; their exit statuses do not count.
cleanup() {
  set +e
  for pid in $program_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "screenshot: $*" >&2; exit 1; }

# Tries `$@` every tenth of a second for up to 20 seconds.
wait_for() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

port_is_listened_on() {
  local hex
  hex=$(printf '%04X' "$port")
  awk -v hex="$hex" 'FNR > 1 && $4 == "0A" && toupper(substr($2, index($2, ":") + 1)) == hex { found = 1 }
    END { exit !found }' /proc/net/tcp /proc/net/tcp6
}
port_is_free() { ! port_is_listened_on; }
display_is_ready() { grep -q '^[0-9]*$' "$work/display" && [ -n "$(cat "$work/display")" ]; }
window_is_shown() { xwininfo -display "$display" -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; }
viewable_windows() {
  local count=0 id
  for id in $(xwininfo -display "$display" -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    xwininfo -display "$display" -id "$id" | grep -q 'Map State: IsViewable' && count=$((count + 1))
  done
  echo "$count"
}

[ -x "$program" ] || fail "no program at $program (run make build first)"

year_code=$(( $(date +%Y) - 1900 ))
keys="$work/home/Documents/VELDORAN2/Clefs2"
mkdir -p "$keys"
printf '%04000d' 0 | tr 0 K > "$keys/exemple.$year_code.key"

: > "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb_pid=$!
wait_for display_is_ready || fail "Xvfb did not start"
display=":$(cat "$work/display")"

# Someone else's server on the port turns the picture into an error box; the
# program is started again then, a few times.
start_program() {
  wait_for port_is_free || fail "port $port stays taken by another program"
  env -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR DISPLAY="$display" HOME="$work/home" \
    "$program" > /dev/null 2>&1 &
  program_pid=$!
  wait_for window_is_shown || fail "the window did not appear"
  # The code is painted just after the window is mapped.
  sleep 1
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
  [ "$(viewable_windows)" -eq 1 ]
}
stop_program() {
  kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  program_pid=""
}
for attempt in 1 2 3 4 5; do
  start_program && break
  stop_program || true
  [ "$attempt" -eq 5 ] && fail "a second window (a server error box) was shown at every start"
done

info=$(xwininfo -display "$display" -name "$title")
field() { echo "$info" | awk -F: -v name="$1" '$1 ~ name { gsub(/ /, "", $2); print $2 }'; }
geometry="$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"

mkdir -p "$(dirname "$output")"
import -display "$display" -window root -crop "$geometry" +repage "$output"
echo "screenshot: $output ($geometry)"
