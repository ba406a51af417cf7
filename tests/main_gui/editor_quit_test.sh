#!/usr/bin/env bash
# The real editor on two emulated pedals, quit once through its window's close button and once
# through File > Quit's key (Ctrl+Q): both end cleanly, send the pedals the same exit messages in
# the same order, and leave the window's last position in the settings.
set -u
editor="$1"
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9,R6v2
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME
work=$(mktemp -d /tmp/tweakpass-quit-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/main_window.sh"
main_window() { main_windows | tail -n 1; }

run_once() {   # $1: close | key, $2: x, $3: y
    export HOME="$work/$1"
    mkdir -p "$HOME"
    export TWEAKPASS_EMULATOR_LOG="$work/$1.log"
    "$editor" >"$work/$1.out" 2>&1 &
    local pid=$! w=""
    for _ in $(seq 1 100); do
        sleep 0.1
        w=$(main_window)
        [ -n "$w" ] && break
    done
    [ -n "$w" ] || { echo "FAIL($1): the main window did not appear"; kill "$pid"; return 1; }
    activate_window "$w" || { echo "FAIL($1): the window did not become active"; kill "$pid"; return 1; }
    place_window "$w" "$2" "$3" || { echo "FAIL($1): the window did not move to $2,$3"; kill "$pid"; return 1; }
    # The start reads both pedals' User Areas behind a progress window, which takes no close:
    # they are in the Temporary folder and the window is gone first.
    local temporary="$HOME/Documents/YOKA/Tweak&Pass/Temporary" n=0
    for _ in $(seq 1 250); do
        n=$(ls "$temporary" 2>/dev/null | grep -c '^User Patch ')
        [ "$n" -ge 2 ] && ! xdotool search --onlyvisible --name "^Processing" >/dev/null 2>&1 && break
        sleep 0.1
    done
    [ "$n" -ge 2 ] || { echo "FAIL($1): the pedals' User Areas were not read"; kill "$pid"; return 1; }
    # The read's progress window had the focus while it was up; where the window manager puts the
    # focus when it goes is its own choice, so the main window is made active again, as a user
    # clicks a window before typing into it.
    activate_window "$w" || { echo "FAIL($1): the window did not become active after the read"; kill "$pid"; return 1; }
    # The key as the keyboard gives it (not sent to the window), so that JUCE sees Ctrl held.
    if [ "$1" = close ]; then wmctrl -i -c "$w"; else xdotool key ctrl+q; fi
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL($1): the editor did not quit (main window $w, active window $(xdotool getactivewindow 2>/dev/null), windows: $(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' '))"
        kill "$pid"; return 1
    fi
    wait "$pid"; local rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL($1): the editor exited with $rc"; return 1; }
    local settings
    settings=$(find "$HOME" -name "Tweak&Pass.xml" | head -n 1)
    grep -q "<WindowX>$2</WindowX>" "$settings" && grep -q "<WindowY>$3</WindowY>" "$settings" \
        || { echo "FAIL($1): the settings do not hold the window position $2,$3"; cat "$settings"; return 1; }
}

run_once close 140 90 || exit 1
run_once key 210 120 || exit 1

# The exit sequence: what the pedals were sent after the last identity reply of each run.
tail_of() { grep " in " "$1" | tail -n 6 | sed 's/^[^ ]* //'; }
if [ "$(tail_of "$work/close.log")" != "$(tail_of "$work/key.log")" ]; then
    echo "FAIL: the two quits sent the pedals different exit messages"
    tail_of "$work/close.log"; echo ---; tail_of "$work/key.log"
    exit 1
fi
echo "PASS"
