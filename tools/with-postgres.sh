#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL 15 cluster in DIR, on 127.0.0.1 and a free port, with its URL
# in FLICKBALL_TEST_POSTGRES; the cluster is stopped and removed when the command ends, however it ends.
# Usage: tools/with-postgres.sh DIR COMMAND [ARGS…]
set -euo pipefail
dir=$1
shift
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "with-postgres: no PostgreSQL 15 in $bin (apt-get install postgresql-15)" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"
dir=$(realpath "$dir")
# initdb refuses to run as root: the cluster then belongs to Debian's postgres user.
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as=(runuser -u postgres --)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
"${as[@]}" sh -c "umask 077; printf '%s\n' '$password' > '$dir/password'"
"${as[@]}" "$bin/initdb" -D "$dir/data" -U flickball --pwfile="$dir/password" -A scram-sha-256 -E UTF8 \
  --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
stop() { "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
export FLICKBALL_TEST_POSTGRES="postgresql://flickball:$password@127.0.0.1:$port/postgres"
echo "with-postgres: PostgreSQL 15 on 127.0.0.1:$port"
"$@"
