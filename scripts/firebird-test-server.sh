#!/usr/bin/env bash
# Starts (or stops) a Firebird server on loopback for the tests that need server mode. It
# runs from its own root folder with its own configuration (port, loopback only) and the
# system's character sets (a copy of its intl folder; the rest is linked), and
# prints the SYSDBA password of the machine's security database to standard output: the
# one Debian's package generated (/etc/firebird/3.0/SYSDBA.password), which the script
# makes sure the security database really holds.
#   firebird-test-server.sh start FOLDER PORT
#   firebird-test-server.sh stop FOLDER
set -euo pipefail

action=$1
folder=$2
system_root=/usr/lib/x86_64-linux-gnu/firebird/3.0

case "$action" in
start)
    port=$3
    password=$( (. /etc/firebird/3.0/SYSDBA.password 2>/dev/null && echo "${ISC_PASSWORD:-}") || true)
    [ -n "$password" ] || password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    rm -rf "$folder"
    mkdir -p "$folder/root"
    for entry in UDF firebird.msg lib plugins plugins.conf fbtrace.conf; do
        ln -s "$system_root/$entry" "$folder/root/$entry"
    done
    # The character sets come from $(root)/intl/libfbintl.so (fbintl.conf, which the server
    # reads from the system's intl folder whatever the root). Debian's Firebird 3 keeps the
    # resolved path of a library it loads and refuses each of its symbols when the path the
    # dynamic loader reports differs; through a symlink they differ, and every character set
    # of that library (ISO8859_1, WIN1252, ...) is "not installed". Hence a real copy of the
    # folder and a root without symlinks in its path.
    cp -R "$system_root/intl" "$folder/root/intl"
    cat > "$folder/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
UdfAccess = None
CONF
    : > "$folder/root/databases.conf"
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
        isql-fb -q -user sysdba /var/lib/firebird/3.0/system/security3.fdb >/dev/null
    FIREBIRD="$(cd "$folder/root" && pwd -P)" nohup /usr/sbin/firebird >"$folder/server.log" 2>&1 &
    echo $! > "$folder/server.pid"
    for _ in $(seq 1 50); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$password"
            exit 0
        fi
        sleep 0.2
    done
    echo "Firebird test server did not start on port $port" >&2
    cat "$folder/server.log" >&2 || true
    exit 1
    ;;
stop)
    if [ -f "$folder/server.pid" ]; then
        kill "$(cat "$folder/server.pid")" 2>/dev/null || true
        rm -f "$folder/server.pid"
    fi
    ;;
*)
    echo "usage: $0 start FOLDER PORT | stop FOLDER" >&2
    exit 2
    ;;
esac
