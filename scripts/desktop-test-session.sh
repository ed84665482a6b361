#!/usr/bin/env bash
# Starts (or stops) a desktop for the window tests: an X server (Xvfb) with a window manager
# (openbox), so that focus, activation, modal boxes and closing behave as on a teacher's
# desktop. "start" prints the display's name (":N") once the window manager runs.
#   desktop-test-session.sh start FOLDER [WIDTHxHEIGHT]
#   desktop-test-session.sh stop FOLDER
set -euo pipefail

action=$1
folder=$2

case "$action" in
start)
    size=${3:-1920x1080}
    rm -rf "$folder"
    mkdir -p "$folder"
    # -displayfd lets the server choose a free display and tell it once it accepts clients.
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >"$folder/xvfb.log" 2>&1 &
    echo $! > "$folder/xvfb.pid"
    number=
    for _ in $(seq 1 100); do
        if read -r -t 0.1 number <&"$fd" && [ -n "$number" ]; then
            break
        fi
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        cat "$folder/xvfb.log" >&2 || true
        exit 1
    fi
    display=":$number"
    HOME="$folder" DISPLAY="$display" nohup openbox >"$folder/openbox.log" 2>&1 &
    echo $! > "$folder/openbox.pid"
    # The window manager announces itself on the root window.
    for _ in $(seq 1 100); do
        if DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            echo "$display"
            exit 0
        fi
        sleep 0.1
    done
    echo "openbox did not start on $display" >&2
    cat "$folder/openbox.log" >&2 || true
    exit 1
    ;;
stop)
    for name in openbox xvfb; do
        if [ -f "$folder/$name.pid" ]; then
            kill "$(cat "$folder/$name.pid")" 2>/dev/null || true
            rm -f "$folder/$name.pid"
        fi
    done
    ;;
*)
    echo "usage: $0 start FOLDER [WIDTHxHEIGHT] | stop FOLDER" >&2
    exit 2
    ;;
esac
