#!/usr/bin/env bash
# Starts the real editor twice for one user: the second start must end at once while the first
# runs; the first must then close through its window's close button and exit cleanly.
set -u
editor="$1"
home=$(mktemp -d /tmp/tweakpass-instance-XXXXXX)
trap 'kill "$first" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home"
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"

"$editor" &
first=$!

. "$(dirname "$0")/../support/main_window.sh"

# Wait for the window to appear.
for _ in $(seq 1 100); do
    [ -n "$(main_windows)" ] && break
    sleep 0.1
done
if [ -z "$(main_windows)" ]; then
    echo "FAIL: the main window did not appear"; exit 1
fi

# A second instance exits at once, with success, and leaves the first running.
timeout 10 "$editor"
second=$?
if [ "$second" -ne 0 ]; then
    echo "FAIL: the second instance ended with $second"; exit 1
fi
if ! kill -0 "$first" 2>/dev/null; then
    echo "FAIL: the first instance went away"; exit 1
fi
if [ "$(main_windows | wc -l)" -ne 1 ]; then
    echo "FAIL: expected exactly one main window"; exit 1
fi

# Closing the window quits the first instance cleanly.
# (the window manager asks the window to close, as its close button does)
wmctrl -i -c "$(main_windows | head -n 1)"
for _ in $(seq 1 100); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$first" 2>/dev/null; then
    echo "FAIL: the editor did not quit after its window was closed"; exit 1
fi
wait "$first"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "FAIL: the editor exited with $rc"; exit 1
fi
echo "PASS"
