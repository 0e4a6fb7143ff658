#!/bin/sh
# wine_server.sh start|stop: one wine server, with wine's own Windows
# processes, for a whole test run (WINEPREFIX and the rest from the
# environment).
#
# Without it each test program starts a server and wine's Windows processes
# and ends them again as it ends; the next program often meets a server on
# its way out, waits seconds for it and now and then fails to start.
case $1 in
start)
    # A server of an earlier run may be one that ends with its last program.
    wineserver -k 2>/dev/null
    # The server runs in the prefix, which wine makes only at its first
    # start: in a fresh build tree there is none yet.
    mkdir -p "${WINEPREFIX:-$HOME/.wine}" || exit 1
    # Neither may keep CTest's output pipes: CTest waits for every process
    # that holds them. The server outlives an interrupted run by five idle
    # minutes at most.
    wineserver -p300 </dev/null >/dev/null 2>&1 || exit 1
    exec wine wineboot </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null
    exit 0
    ;;
*)
    echo "usage: wine_server.sh start|stop" >&2
    exit 2
    ;;
esac
