#!/bin/sh
# make server-bench: the score server's figures, each beside a reference measured in the same run.
# The server under test and the reference (a bare cpp-httplib handler answering a fixed body)
# each run alone on one core (taskset); the load comes from the other cores over loopback;
# PostgreSQL runs unpinned. Then the cost of a submit and a query on the store alone, from 1,000
# to 1,000,000 players, and 10,000,000 from the curve.
# Usage: scripts/server-bench.sh BUILD_DIR/server   (SECONDS=4 CLIENTS=16 by default)
set -e
dir=$1
bench=$dir/tavrindo-server-bench
server=$dir/tavrindo-server
seconds=${SECONDS_PER_RUN:-4}
clients=${CLIENTS:-16}
cores=$(nproc)
[ "$cores" -ge 2 ] || { echo "server-bench needs two cores" >&2; exit 1; }
core=$((cores - 1))
others="0-$((core - 1))"
work=$(mktemp -d /tmp/tavrindo-server-bench.XXXXXX)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  scripts/test-postgres.sh stop "$work/pg" || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
scripts/test-postgres.sh start "$work/pg"
pgurl=$(cut -d' ' -f1 "$work/pg")
psql -q "$pgurl" -c "CREATE DATABASE load" -c "CREATE DATABASE scale"
base=${pgurl%/*}

# start NAME COMMAND...: runs it on the server core and prints its port.
start() {
  out=$work/$1.out
  shift
  taskset -c "$core" "$@" >"$out" 2>&1 &
  pids="$pids $!"
  for _ in $(seq 300); do grep -qs 'listening on' "$out" && break; sleep 0.1; done
  sed -n 's/.*listening on http:\/\/[^:]*:\([0-9]*\).*/\1/p' "$out"
}
open="--threads 8 --connections-per-address 100000 --install-burst 1000000 --install-per-minute 100000000
  --address-burst 1000000 --address-per-minute 100000000"
bare=$(start bare "$bench" bare)
sqlite=$(start sqlite "$server" --db "$work/scores.sqlite" --port 0 $open)
pg=$(start pg "$server" --db "$base/load" --port 0 $open)

run() { taskset -c "$others" "$bench" load "$1" "$2" "$seconds" "$clients"; }
ref=$(run "$bare" bare)
s_sub=$(run "$sqlite" submit)
s_qry=$(run "$sqlite" query)
p_sub=$(run "$pg" submit)
p_qry=$(run "$pg" query)
echo "Score server on one core, $clients clients over loopback, $seconds s a run (requests/s, latency in µs)"
printf '%s\n%s\n%s\n%s\n%s\n' "reference $ref" "sqlite $s_sub" "sqlite $s_qry" "postgresql $p_sub" \
  "postgresql $p_qry" | awk '
  NR == 1 { ref = $3 }
  { printf "  %-11s %-7s %8d/s  %5.2f x bare   p50 %6d  p99 %6d  failed %d\n", $1, $2, $3, $3 / ref, $4, $5, $6 }'
echo "  (the bare handler answers a fixed body; asked for: queries >= 0.5 x, SQLite submits >= 0.25 x)"
# The servers stop; what they counted under the load must equal a recount from the rows.
for p in $pids; do kill "$p" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=""
echo "After the load: SQLite $("$bench" recount "$work/scores.sqlite"); PostgreSQL $("$bench" recount "$base/load")"

echo "Store alone, level 1's board, per call:"
echo " SQLite"
"$bench" scale "$work/scale.sqlite" | sed 's/^/   /'
echo " PostgreSQL"
"$bench" scale "$base/scale" | sed 's/^/   /'
