#!/usr/bin/env bash
# Starts and stops the throw-away PostgreSQL cluster that the server tests share under CTest (one
# cluster for the whole run instead of one per test process). The tests find it through the state
# file, which holds the cluster's folder and port. PostgreSQL refuses to run as root, so as root
# the cluster runs as the "postgres" user in a folder handed to it.
# Usage: scripts/pg_test_cluster.sh start|stop STATE_FILE
set -euo pipefail
action="${1:?start or stop}"
state="${2:?state file}"
bin="${VX_PG_BIN:-/usr/lib/postgresql/15/bin}"
as=()
[ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)

case "$action" in
  start)
    for tool in initdb pg_ctl postgres; do
      if [ ! -x "$bin/$tool" ]; then
        echo "PostgreSQL server program $bin/$tool is missing: install the Debian packages postgresql and" \
             "libpq-dev (scripts/setup.sh does), or point VX_PG_BIN at its folder" >&2
        exit 1
      fi
    done
    rm -f "$state"
    dir="$(mktemp -d "${TMPDIR:-/tmp}/vxpg-XXXXXX")"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    if ! "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C --no-sync \
         >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    # A port that looks free can be taken before the server binds it: another is tried then.
    for attempt in 1 2 3 4 5; do
      port=$((20000 + RANDOM % 30000))
      if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
           -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off" \
           start >/dev/null; then
        echo "$dir $port" >"$state"
        echo "PostgreSQL test cluster on 127.0.0.1:$port in $dir"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2
    rm -rf "$dir"
    exit 1
    ;;
  stop)
    [ -f "$state" ] || exit 0
    read -r dir port <"$state"
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    rm -rf "$dir" "$state"
    ;;
  *)
    echo "usage: $0 start|stop STATE_FILE" >&2
    exit 2
    ;;
esac
