#!/usr/bin/env bash
# The real editor on two emulated pedals whose patches come slowly, asked to quit while the start
# reads a pedal's User Area behind its progress window: once with File > Quit's key (Ctrl+Q) on
# that window, once with the main window's close button. Each quit is kept: the read goes on to
# its end (its group is in the Temporary folder), then the editor quits cleanly and each pedal
# gets its exit messages once.
set -u
editor="$1"
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9,R6v2
# 297 and 100 patches at 30 ms each: each read takes seconds.
export TWEAKPASS_EMULATOR_FAULTS="R9 late on=patch delay=30ms; R6v2 late on=patch delay=30ms"
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME TWEAKPASS_EMULATOR_MEMORY
work=$(mktemp -d /tmp/tweakpass-quit-read-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/main_window.sh"
main_window() { main_windows | tail -n 1; }
progress_window() { xdotool search --onlyvisible --name "^Processing" 2>/dev/null | tail -n 1; }

run_once() {   # $1: key | close
    export HOME="$work/$1"
    mkdir -p "$HOME"
    local log="$work/$1.log" temporary="$work/$1/Documents/YOKA/Tweak&Pass/Temporary"
    export TWEAKPASS_EMULATOR_LOG="$log"
    "$editor" >"$work/$1.out" 2>&1 &
    local pid=$! w="" p=""
    fail() { echo "FAIL($1): $2"; kill "$pid" 2>/dev/null; return 1; }

    for _ in $(seq 1 200); do
        w=$(main_window)
        p=$(progress_window)
        [ -n "$w" ] && [ -n "$p" ] && break
        sleep 0.1
    done
    [ -n "$p" ] || { fail "$1" "no progress window of an area read appeared"; return 1; }
    # The read has only begun: some patches asked for, its group not yet written.
    for _ in $(seq 1 100); do
        grep -q " in F0 7D 00 .. 09 " "$log" 2>/dev/null && break
        sleep 0.05
    done
    [ -z "$(ls "$temporary" 2>/dev/null)" ] || { fail "$1" "an area was read before the quit"; return 1; }

    if [ "$1" = key ]; then
        activate_window "$p" || { fail "$1" "the progress window did not become active"; return 1; }
        xdotool key ctrl+q
    else
        wmctrl -i -c "$w"
    fi
    for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$1" "the editor did not quit after the read (windows: $(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' '))"
        return 1
    fi
    wait "$pid"; local rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL($1): the editor exited with $rc"; cat "$work/$1.out"; return 1; }

    # Each read that had begun went on to its end: its group is in the Temporary folder.
    local model extension
    for model in R9 R6v2; do
        grep -q " $model in F0 7D 00 .. 09 " "$log" || continue
        [ "$model" = R9 ] && extension=r9a || extension=r6qa
        ls "$temporary" 2>/dev/null | grep -q "^User Patch .*\.$extension\$" \
            || { echo "FAIL($1): the read of the $model stopped at the quit"; ls -l "$temporary"; return 1; }
    done
    # Each pedal is taken out of editor mode once.
    for model in R9 R6v2; do
        local off
        off=$(grep -c " $model in F0 7D 00 .. 51 F7\$" "$log")
        [ "$off" -eq 1 ] || { echo "FAIL($1): $model was sent $off exit messages"; grep " $model in " "$log" | tail -n 8; return 1; }
    done
}

run_once key || exit 1
run_once close || exit 1
echo "PASS"
