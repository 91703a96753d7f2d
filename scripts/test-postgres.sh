#!/bin/sh
# A throwaway PostgreSQL for the score server's tests and benchmarks: Debian's postgresql,
# initdb into a temporary folder, pg_ctl on a free port on loopback only, run as "nobody" when
# this runs as root (PostgreSQL refuses root).
# Usage: scripts/test-postgres.sh start FILE   starts one; FILE gets its URL and folder
#        scripts/test-postgres.sh stop FILE    stops it and removes the folder
set -e
cmd=$1 file=$2
[ -n "$file" ] || { echo "usage: $0 start|stop FILE" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "$0: Debian's postgresql is not installed (scripts/deps.sh postgresql)" >&2; exit 1; }
as_user() { if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
case $cmd in
start)
  # A cluster this file still names (a run repeated, or one that stopped half way) goes first.
  [ -f "$file" ] && "$0" stop "$file"
  dir=$(mktemp -d /tmp/tavrindo-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" = 0 ] && chown nobody "$dir"
  as_user "$bin/initdb" -D "$dir/data" -U tavrindo -A trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # A free port: try a few at random until one starts.
  for try in 1 2 3 4 5 6 7 8; do
    port=$(( 20000 + $(od -An -N2 -tu2 /dev/urandom) % 40000 ))
    if as_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
         -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=1000" start >/dev/null 2>&1; then
      printf 'postgresql://tavrindo@127.0.0.1:%s/postgres %s\n' "$port" "$dir" > "$file"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2
  exit 1;;
stop)
  [ -f "$file" ] || exit 0
  dir=$(cut -d' ' -f2 "$file")
  case $dir in /tmp/tavrindo-pg.*) ;; *) echo "$0: $file names no test cluster" >&2; exit 1;; esac
  [ -d "$dir/data" ] && as_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir" "$file";;
*) echo "usage: $0 start|stop FILE" >&2; exit 2;;
esac
