#!/usr/bin/env bash
# The web server under load: vexadrome-server on loopback with 100,000 generated players
# (bench.faults), first on a fresh SQLite file, then on a throw-away PostgreSQL cluster
# (scripts/pg_test_cluster.sh, as the server tests use it), each driven by wrk with the country
# list script and then the upload script. Prints requests a second and p50/p99 next to the
# targets; it never fails on a figure (exit code 0 unless the set-up itself breaks).
# Usage: bench/server_load/run.sh [SERVER_BINARY]
#   VX_BENCH_SECONDS    seconds of each measured run (15; a 3 s warm-up runs before each)
#   VX_BENCH_THREADS    wrk threads (4)
#   VX_BENCH_CONNECTIONS wrk connections (8). cpp-httplib holds a worker thread for each open
#                       connection for its whole life, so connections beyond the server's
#                       workers (one a core, at least 8) wait for one: 64 shows what that costs.
#   VX_BENCH_BACKENDS   "sqlite postgresql" (both)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
server="${1:-$root/build/release/app/vexadrome-server}"
seconds="${VX_BENCH_SECONDS:-15}"
threads="${VX_BENCH_THREADS:-4}"
connections="${VX_BENCH_CONNECTIONS:-8}"
backends="${VX_BENCH_BACKENDS:-sqlite postgresql}"

if ! command -v wrk >/dev/null; then
  echo "server_load: wrk is not installed (Debian package wrk; scripts/setup.sh installs it)"
  exit 0
fi
if [ ! -x "$server" ]; then
  echo "server_load: no server binary at $server (build the vexadrome-server target)" >&2
  exit 1
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/vxbench-XXXXXX")"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  [ -f "$tmp/pg.state" ] && "$root/scripts/pg_test_cluster.sh" stop "$tmp/pg.state" || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# wrk prints latencies as 850.00us, 1.20ms or 1.05s: milliseconds.
to_ms() {
  awk -v v="$1" 'BEGIN {
    if (v ~ /us$/) { sub(/us$/, "", v); printf "%.2f", v / 1000 }
    else if (v ~ /ms$/) { sub(/ms$/, "", v); printf "%.2f", v }
    else if (v ~ /s$/) { sub(/s$/, "", v); printf "%.2f", v * 1000 }
    else { printf "?" } }'
}

results=()
# start_server DB: runs the server in the background, sets pid and port.
start_server() {
  "$server" --http 127.0.0.1:0 --db "$1" --log-level warn --allow-faults --faults "$here/bench.faults" \
    >/dev/null 2>"$tmp/server.log" &
  pid=$!
  port=""
  for _ in $(seq 1 600); do
    port="$(sed -n 's/^HTTP: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$tmp/server.log")"
    [ -n "$port" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$tmp/server.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "server_load: the server did not start" >&2
    cat "$tmp/server.log" >&2
    exit 1
  fi
  grep '^FAULTS:' "$tmp/server.log" | sed 's/^/  /'
}

stop_server() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

# measure BACKEND LOAD SCRIPT PATH
measure() {
  local backend="$1" load="$2" script="$3" path="$4"
  (cd "$here" && wrk -t "$threads" -c "$connections" -d 3s -s "$script" "http://127.0.0.1:$port$path" >/dev/null)
  local out
  out="$(cd "$here" && wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency -s "$script" \
           "http://127.0.0.1:$port$path")"
  echo "$out" | sed 's/^/  /'
  local rps p50 p99
  rps="$(echo "$out" | awk '/^Requests\/sec:/ { printf "%d", $2 }')"
  p50="$(to_ms "$(echo "$out" | awk '$1 == "50%" { print $2 }')")"
  p99="$(to_ms "$(echo "$out" | awk '$1 == "99%" { print $2 }')")"
  # Requests wrk gave up on (2 s) are left out of its latencies, so they are shown beside them.
  local late
  late="$(echo "$out" | awk '/Socket errors:/ { gsub(",", ""); print $NF }')"
  late="${late:-0}"
  local met="met"
  if [ "${rps:-0}" -lt 10000 ] || [ "$late" -gt 0 ] || awk -v p="$p99" 'BEGIN { exit !(p == "?" || p >= 20) }'; then
    met="not met"
  fi
  results+=("$(printf '%-11s %-8s %10s %9s %9s %9s   %s' "$backend" "$load" "$rps" "$p50" "$p99" "$late" "$met")")
}

echo "server_load: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); wrk -t $threads -c $connections," \
     "${seconds} s a run after a 3 s warm-up; SQLite in $tmp (file system $(stat -f -c %T "$tmp"))"
for backend in $backends; do
  case "$backend" in
    sqlite)
      db="sqlite:$tmp/bench.sqlite3"
      ;;
    postgresql)
      "$root/scripts/pg_test_cluster.sh" start "$tmp/pg.state" >/dev/null
      read -r _ pgport <"$tmp/pg.state"
      db="postgresql://postgres@127.0.0.1:$pgport/postgres"
      ;;
    *)
      echo "server_load: unknown backend $backend" >&2
      exit 1
      ;;
  esac
  echo "== $backend"
  start_server "$db"
  measure "$backend" country country.lua /GetScoreCountryVX.php
  measure "$backend" upload upload.lua /PostScoreVX.php
  stop_server
done

echo
echo "Targets: >= 10,000 requests a second and p99 < 20 ms, 100,000 stored players."
echo "The PostgreSQL cluster is the tests' throw-away one: fsync and full-page writes off."
printf '%-11s %-8s %10s %9s %9s %9s   %s\n' backend load "requests/s" "p50 ms" "p99 ms" "timeouts" targets
printf '%s\n' "${results[@]}"
