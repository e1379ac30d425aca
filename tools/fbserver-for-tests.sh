#!/usr/bin/env bash
# Starts a Firebird 3 server on the loopback interface for the remote-database tests and gives
# the tests a user of their own. Run as root on Debian 12; running it again is harmless.
#
# What it does:
#   - installs the Debian server package when it is missing (tools/install-deps.sh server);
#   - creates the user VOZLOGTEST with a random password through embedded access to the
#     server's security database (as the firebird system user, so every lock file stays
#     the server's), and lets it create databases;
#   - starts fbguard/firebird as the firebird user when no server runs (there is no systemd
#     here to do it);
#   - writes the state file the tests read (host, port, user, password, a folder the server may
#     write its test databases to).
# No password of the machine (SYSDBA) is read or printed. When the server cannot be made to
# work the script says why and exits 0 without a state file: the remote tests then report that
# they are skipped.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
state_dir=${VOZLOG_TEST_FB_STATE_DIR:-/var/lib/vozlog-fbtest}
state_file="$state_dir/server.env"
data_dir="$state_dir/data"
run_dir=/run/firebird3.0
lock_dir=/tmp/firebird
security_db=/var/lib/firebird/3.0/system/security3.fdb
test_user=VOZLOGTEST
port=3050

say() { echo "fbserver-for-tests: $*"; }
give_up() {
    say "$* - the remote-database tests will be skipped"
    rm -f "$state_file" 2>/dev/null || true
    exit 0
}

[ "$(id -u)" -eq 0 ] || give_up "must run as root"
"$here/install-deps.sh" server || give_up "cannot install the Firebird server package"
for tool in /usr/sbin/fbguard /usr/sbin/firebird /usr/bin/isql-fb /usr/bin/fbsvcmgr; do
    [ -x "$tool" ] || give_up "$tool is missing"
done
[ -f "$security_db" ] || give_up "the security database $security_db is missing"
id firebird >/dev/null 2>&1 || give_up "there is no firebird system user"

as_firebird() { runuser -u firebird -- "$@"; }

server_running() { pidof firebird >/dev/null 2>&1 || pidof fbguard >/dev/null 2>&1; }

# Runs the SQL read from stdin on the security database, embedded (no host), as the firebird
# system user.
embedded_sql() {
    as_firebird env -u ISC_USER -u ISC_PASSWORD isql-fb -q -b -user SYSDBA "$security_db"
}

# Runs a client tool against the server as the test user (credentials in the environment only).
as_test_user() {
    [ -f "$state_file" ] || return 1
    # shellcheck disable=SC1090
    (. "$state_file"
     ISC_USER="$VOZLOG_TEST_FB_USER" ISC_PASSWORD="$VOZLOG_TEST_FB_PASSWORD" timeout 20 "$@")
}

can_log_in() { as_test_user fbsvcmgr "127.0.0.1/$port:service_mgr" info_server_version >/dev/null 2>&1; }

# The test user may create and drop a database in the data folder.
can_create_database() {
    printf "CREATE DATABASE '127.0.0.1/%s:%s/login-check.fdb';\nDROP DATABASE;\n" "$port" "$data_dir" |
        as_test_user isql-fb -q -b >/dev/null 2>&1
}

install -d -m 0755 "$state_dir"
install -d -o firebird -g firebird -m 0770 "$run_dir"
install -d -o firebird -g firebird -m 0770 "$lock_dir"
# The server writes the test databases and backups here; the tests (root) read them.
install -d -o firebird -g firebird -m 0770 "$data_dir"

if server_running; then
    if can_log_in && can_create_database; then
        say "server already running on 127.0.0.1:$port with the test user"
        exit 0
    fi
    # The package may have started its service on installation. Its security database can be
    # changed only while no server holds it: stop the service through the package's own script.
    say "stopping the running Firebird server to add the test user"
    /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
    for _ in $(seq 1 50); do
        server_running || break
        sleep 0.2
    done
    server_running && give_up "the running Firebird server does not stop"
fi

password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
# CREATE OR ALTER keeps a second run working; the statement goes through stdin, never through a
# command line.
if ! printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER %s;\ncommit;\n" \
        "$test_user" "$password" "$test_user" | embedded_sql >/dev/null; then
    give_up "cannot create the test user in the security database"
fi
(umask 077 && cat >"$state_file.tmp") <<EOF
VOZLOG_TEST_FB_HOST=127.0.0.1
VOZLOG_TEST_FB_PORT=$port
VOZLOG_TEST_FB_USER=$test_user
VOZLOG_TEST_FB_PASSWORD=$password
VOZLOG_TEST_FB_DIR=$data_dir
EOF
mv -f "$state_file.tmp" "$state_file"

as_firebird /usr/sbin/fbguard -daemon -forever -pidfile "$run_dir/firebird.pid" >/dev/null 2>&1 ||
    give_up "fbguard did not start"
for _ in $(seq 1 50); do
    can_log_in && break
    sleep 0.2
done

if can_log_in && can_create_database; then
    say "server running on 127.0.0.1:$port; test settings in $state_file"
else
    give_up "the Firebird server does not accept the test user"
fi
