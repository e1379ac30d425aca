#!/usr/bin/env bash
# Runs a Firebird 3 server of the tests' own on the loopback interface for the remote-database
# tests, with a user of their own. Run as root on Debian 12:
#
#     tools/fbserver-for-tests.sh          start the instance, or keep it when it already works
#     tools/fbserver-for-tests.sh stop     stop the instance and remove the tests' state file
#
# Running it again is harmless: a working instance is kept, a broken one is restarted. When no
# server can be made to work the script says why and exits 0 without a state file; the remote
# tests then report that they are skipped.
#
# How the instance is kept apart from a Firebird service of the machine
# -----------------------------------------------------------------------
# Debian's Firebird 3.0 build has its folders compiled in: plugins, intl and UDF under
# /usr/lib/x86_64-linux-gnu/firebird/3.0, the security database's folder
# /var/lib/firebird/3.0/system, the guardian's lock folder /run/firebird3.0 and the log folder
# /var/log/firebird. Only the configuration folder, the "root" where firebird.conf,
# databases.conf, plugins.conf and the message file are read and which $(root) in those files
# means, comes from the FIREBIRD environment variable (without it: the package's
# /usr/lib/x86_64-linux-gnu/firebird/3.0, whose .conf files link to /etc/firebird/3.0). Lock
# files, shared memory and event areas go to FIREBIRD_LOCK (default /tmp/firebird), temporary
# sort files to FIREBIRD_TMP. So the instance has, under $root (VOZLOG_TEST_FB_ROOT, default
# /var/lib/vozlog-fbtest):
#   conf/      its root (FIREBIRD): its own firebird.conf (port $port on 127.0.0.1 only, its own
#              security database, databases only in data/) and databases.conf; links to the
#              package's message file, intl, plugins and plugins.conf;
#   system/    its own security database, made fresh from the package's security.sql with
#              isql-fb whenever the instance starts, holding only the tests' user;
#   data/      the only folder its databases may be in: the tests' databases and backups;
#   lock/ tmp/ its FIREBIRD_LOCK and FIREBIRD_TMP, shared with no other server;
#   client/    a client configuration for the tests (FIREBIRD of the test process) whose default
#              port is the instance's, so "host:/path" without a port reaches it too;
#   firebird.pid, server.out   its pid file and console output;
#   server.env the state file the tests read (mode 0600, owned by the user who ran sudo): host,
#              port, user, password, data/ and client/. The tests look for it in
#              /var/lib/vozlog-fbtest, else where VOZLOG_TEST_FB_STATE says.
# The server runs without fbguard, whose lock lives in the compiled-in /run/firebird3.0 beside
# the machine's guardian; start-stop-daemon runs it as the firebird system user with the pid
# file above and only ever stops the process that file names. The one shared path is the
# compiled-in log: the instance appends its messages to /var/log/firebird/firebird3.0.log.
# Nothing of the machine's Firebird service, configuration or security database is read,
# changed, started or stopped. The test user's password is random and never printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=${VOZLOG_TEST_FB_ROOT:-/var/lib/vozlog-fbtest}
port=${VOZLOG_TEST_FB_PORT:-3057}
host=127.0.0.1
test_user=VOZLOGTEST
run_user=firebird
package_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
security_sql=/usr/share/firebird/3.0/security.sql
server=/usr/sbin/firebird

conf_dir=$root/conf
client_dir=$root/client
system_dir=$root/system
security_db=$system_dir/security3.fdb
data_dir=$root/data
lock_dir=$root/lock
tmp_dir=$root/tmp
pid_file=$root/firebird.pid
state_file=$root/server.env

say() { echo "fbserver-for-tests: $*"; }

# Says why there is no server and ends without a state file (and without this script's instance
# when it got as far as starting one).
give_up() {
    say "$* - the remote-database tests will be skipped"
    rm -f "$state_file" "$state_file.tmp"
    stop_instance
    exit 0
}

# The instance's own environment; nothing of the caller's Firebird settings leaks in.
instance_env=(env -u ISC_USER -u ISC_PASSWORD "FIREBIRD=$conf_dir" "FIREBIRD_LOCK=$lock_dir" "FIREBIRD_TMP=$tmp_dir")
as_run_user() { runuser -u "$run_user" -- "${instance_env[@]}" "$@"; }

instance_running() {
    [ -f "$pid_file" ] && start-stop-daemon --status --pidfile "$pid_file" --exec "$server" --user "$run_user"
}

stop_instance() {
    [ -f "$pid_file" ] || return 0
    start-stop-daemon --stop --quiet --oknodo --retry TERM/15/KILL/5 --pidfile "$pid_file" --exec "$server" \
        --user "$run_user" --remove-pidfile || true
    rm -f "$pid_file"
}

# Runs a client tool as the test user of the state file, against the instance's port; the
# credentials go through the environment only.
as_test_user() {
    [ -f "$state_file" ] || return 1
    (
        # shellcheck disable=SC1090
        . "$state_file"
        ISC_USER="$VOZLOG_TEST_FB_USER" ISC_PASSWORD="$VOZLOG_TEST_FB_PASSWORD" FIREBIRD="$client_dir" \
            timeout 20 "$@"
    )
}

can_log_in() { as_test_user fbsvcmgr "$host/$port:service_mgr" info_server_version >/dev/null 2>&1; }

can_create_database() {
    printf "CREATE DATABASE '%s/%s:%s/login-check.fdb';\nDROP DATABASE;\n" "$host" "$port" "$data_dir" |
        as_test_user isql-fb -q -b >/dev/null 2>&1
}

port_taken() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

# A configuration folder: the package's files and folders linked, the given firebird.conf.
write_root() {
    local dir=$1 conf=$2 entry
    install -d -m 0755 "$dir"
    for entry in "$package_root"/*; do
        case ${entry##*/} in
        firebird.conf | databases.conf) ;;
        *) ln -sfn "$entry" "$dir/${entry##*/}" ;;
        esac
    done
    printf '%s\n' "# Written by tools/fbserver-for-tests.sh for its own test server." "$conf" >"$dir/firebird.conf.new"
    if cmp -s "$dir/firebird.conf.new" "$dir/firebird.conf"; then
        rm -f "$dir/firebird.conf.new"
    else
        mv -f "$dir/firebird.conf.new" "$dir/firebird.conf"
        config_changed=1
    fi
}

# A fresh security database holding only the test user with the given password, made in place
# while the instance is stopped (a user is always created in the security database that
# firebird.conf names). The statements go through stdin, never through a command line.
make_security_database() {
    rm -f "$security_db"
    printf "CREATE DATABASE '%s';\n" "$security_db" | as_run_user isql-fb -q >/dev/null 2>&1 &&
        as_run_user isql-fb -q -b -user SYSDBA -i "$security_sql" "$security_db" >/dev/null 2>&1 &&
        printf "CREATE USER %s PASSWORD '%s' USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER %s;\nCOMMIT;\n" \
            "$test_user" "$1" "$test_user" | as_run_user isql-fb -q -b -user SYSDBA "$security_db" >/dev/null 2>&1
}

# The state file is readable by root and, when the script runs through sudo, by the user who ran
# it, so that a developer's own `make test` finds the server.
write_state_file() {
    (umask 077 && cat >"$state_file.tmp") <<EOF
VOZLOG_TEST_FB_HOST=$host
VOZLOG_TEST_FB_PORT=$port
VOZLOG_TEST_FB_USER=$test_user
VOZLOG_TEST_FB_PASSWORD=$1
VOZLOG_TEST_FB_DIR=$data_dir
VOZLOG_TEST_FB_CLIENT_CONF=$client_dir
EOF
    if [ -n "${SUDO_UID:-}" ]; then chown "$SUDO_UID" "$state_file.tmp"; fi
    mv -f "$state_file.tmp" "$state_file"
}

if [ "$(id -u)" -ne 0 ]; then
    say "must run as root (it runs its server as the $run_user user in $root); nothing was done"
    exit 0
fi

if [ "${1:-}" = stop ]; then
    stop_instance
    rm -f "$state_file"
    say "the test server in $root is stopped"
    exit 0
fi

"$here/install-deps.sh" server || give_up "cannot install the Firebird server package"
for needed in "$server" /usr/bin/isql-fb /usr/bin/fbsvcmgr "$security_sql" "$package_root/firebird.msg"; do
    [ -e "$needed" ] || give_up "$needed is missing"
done
id "$run_user" >/dev/null 2>&1 || give_up "there is no $run_user system user"
case $port in
'' | *[!0-9]*) give_up "VOZLOG_TEST_FB_PORT=$port is not a port number" ;;
esac
[ "$port" != 3050 ] || give_up "port 3050 belongs to the machine's Firebird service; choose another"

install -d -m 0755 "$root"
for dir in "$system_dir" "$data_dir" "$lock_dir" "$tmp_dir"; do
    install -d -o "$run_user" -g "$run_user" -m 0770 "$dir"
done
config_changed=0
write_root "$conf_dir" "RemoteServicePort = $port
RemoteBindAddress = $host
ServerMode = Super
AuthServer = Srp
UserManager = Srp
SecurityDatabase = $security_db
DatabaseAccess = Restrict $data_dir"
printf '%s\n' "# Written by tools/fbserver-for-tests.sh: the instance's own security database." \
    "security.db = $security_db" "{" "    RemoteAccess = false" "}" >"$conf_dir/databases.conf"
write_root "$client_dir" "RemoteServicePort = $port"

if instance_running && [ "$config_changed" -eq 0 ] && can_log_in && can_create_database; then
    if [ -n "${SUDO_UID:-}" ]; then chown "$SUDO_UID" "$state_file"; fi
    say "test server already running on $host:$port (pid $(cat "$pid_file")); test settings in $state_file"
    exit 0
fi

# Start afresh: only this script's own instance is stopped.
stop_instance
rm -f "$state_file"
port_taken && give_up "another program listens on $host:$port (set VOZLOG_TEST_FB_PORT to a free port)"

password=$(od -An -tx1 -N18 /dev/urandom | tr -d ' \n')
make_security_database "$password" || give_up "cannot make the security database $security_db with isql-fb"

"${instance_env[@]}" start-stop-daemon --start --quiet --background --make-pidfile --pidfile "$pid_file" \
    --chuid "$run_user" --chdir "$root" --output "$root/server.out" --exec "$server" ||
    give_up "the Firebird server does not start (see $root/server.out)"
write_state_file "$password"
for _ in $(seq 1 50); do
    can_log_in && break
    instance_running || break
    sleep 0.2
done
can_log_in || give_up "the Firebird server in $root does not accept the test user (see $root/server.out and" \
    "/var/log/firebird/firebird3.0.log)"
can_create_database || give_up "the test user cannot create a database in $data_dir"
say "test server running on $host:$port (pid $(cat "$pid_file")); test settings in $state_file;" \
    "stop it with: tools/fbserver-for-tests.sh stop"
if [ "$state_file" != /var/lib/vozlog-fbtest/server.env ]; then
    say "the tests find it with VOZLOG_TEST_FB_STATE=$state_file"
fi
