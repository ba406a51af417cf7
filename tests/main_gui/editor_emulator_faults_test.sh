#!/usr/bin/env bash
# The real editor on two emulated pedals whose faults the environment sets, as someone trying it
# by hand would set them: the R6v2 is pulled out 5 s after the start and plugged in again at 8 s,
# and answers its second mode-word request with garbage. The editor talks to nothing
# while the pedal is out, finds it again afterwards, and quits cleanly; the pedals leave their
# memory as patch-group files. A second start with a mistake in the fault list runs without
# faults and says why.
set -u
editor="$1"
shots="$2"
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9,R6v2
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME TWEAKPASS_EMULATOR_FAULTS TWEAKPASS_EMULATOR_MEMORY
work=$(mktemp -d /tmp/tweakpass-faults-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/main_window.sh"
main_window() { main_windows | tail -n 1; }
has_window() { [ -n "$(main_window)" ]; }

# A failed step leaves a picture of the screen and ends the editor.
fail() {
    echo "FAIL($run): $*"
    mkdir -p "$shots" && import -window root "$shots/editor_faults_failed_$run.png" 2>/dev/null
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# wait_for <seconds> <what it waits for> <command...>: polls the command every 0.1 s.
wait_for() {
    local limit=$(( $1 * 10 )) what="$2" i
    shift 2
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    fail "waited $((limit / 10)) s for $what"
}

log_has() { grep -q -E "$1" "$log" 2>/dev/null; }
# The frame-log lines after the first line that matches $1.
lines_after() { awk -v start="$1" 'found { print } $0 ~ start { found = 1 }' "$log"; }
identity_after_plug() { lines_after ' R6v2 plug$' | grep -q ' R6v2 in F0 7E .. 06 01 F7$'; }
# The editor's timer asks the current pedal for its mode word once it has rebuilt its tabs (a key
# pressed while they are rebuilt may be lost).
polling_after_plug() {
    lines_after ' R6v2 plug$' | awk '/ R6v2 in F0 7E .. 06 01 F7$/ { found = 1 } found && / in F0 7D 00 .. 16 F7$/ { polled = 1 }
                                    END { exit polled ? 0 : 1 }'
}
# The R6v2's answers to the mode-word request, the garbled one included: a slow start may leave
# fewer than three before it is pulled out, so the rest come once it is back.
mode_words() { grep -o ' R6v2 out F0 7D 00 59 17 .*' "$log" | sed 's/^ R6v2 out //'; }
three_mode_words() { [ "$(mode_words | wc -l)" -ge 3 ]; }
line_time_beyond() { awk -v t="$1" '$1 > t { found = 1 } END { exit found ? 0 : 1 }' "$log"; }

start_editor() {   # $1: run name
    run="$1"
    export HOME="$work/$run"
    log="$work/$run.log"
    export TWEAKPASS_EMULATOR_LOG="$log"
    mkdir -p "$HOME"
    "$editor" >"$work/$run.out" 2>&1 &
    pid=$!
    wait_for 25 "the main window" has_window
    window=$(main_window)
}

has_quit() { ! kill -0 "$pid" 2>/dev/null; }

# Ctrl+Q to the main window as it is now, again every 3 s until the editor has gone: a key pressed
# while the tabs are rebuilt may be lost, and the window found at the start may have been made anew.
quit_editor() {
    local i
    for ((i = 0; i < 250; i++)); do
        if (( i % 30 == 0 )); then
            window=$(main_window)
            [ -n "$window" ] && xdotool key --window "$window" ctrl+q 2>/dev/null
        fi
        has_quit && break
        sleep 0.1
    done
    has_quit || fail "waited 25 s for the editor to quit"
    wait "$pid"; local rc=$?
    pid=""
    [ "$rc" -eq 0 ] || { cat "$work/$run.out"; fail "the editor exited with $rc"; }
}

#--- faults set by the environment
export TWEAKPASS_EMULATOR_FAULTS="R6v2 unplug from=5s to=8s; R6v2 garbage on=mode nth=2"
export TWEAKPASS_EMULATOR_MEMORY="$work/memory"
start_editor faults
wait_for 15 "the R6v2 to be pulled out" log_has ' R6v2 unplug$'
wait_for 15 "the R6v2 to be plugged in again" log_has ' R6v2 plug$'
wait_for 20 "the editor to ask the R6v2 who it is again" identity_after_plug
wait_for 20 "the editor to poll a pedal again" polling_after_plug
wait_for 20 "three mode-word answers from the R6v2" three_mode_words
quit_editor

out_time=$(grep ' R6v2 unplug$' "$log" | cut -d' ' -f1)
in_time=$(grep ' R6v2 plug$' "$log" | cut -d' ' -f1)
[ "$out_time" -ge 5000 ] && [ "$in_time" -ge 8000 ] || fail "pulled out at $out_time ms and back at $in_time ms, not 5 s and 8 s"
lines_after ' R6v2 unplug$' | awk '/ R6v2 plug$/ { exit } / R6v2 / { print; bad = 1 } END { exit bad }' \
    || fail "frames to or from the R6v2 while it was out"

# The mode-word answers (the editor asks every half second): the first as the pedal gives it, the
# second garbage behind the frame's header (same length), the third as the first.
mapfile -t words < <(mode_words)
[ "${#words[@]}" -ge 3 ] || fail "only ${#words[@]} mode-word answers in the log"
normal="${words[0]}"
[ "${words[1]}" != "$normal" ] && [ "${#words[1]}" -eq "${#normal}" ] \
    || fail "mode-word answer 2 is not garbage of its length: ${words[1]}"
[ "${words[2]}" = "$normal" ] || fail "mode-word answer 3 is still spoilt: ${words[2]}"

# The memory each pedal left: every slot, each under a name of its own.
for file in "Emulated R9.r9a:297" "Emulated R6v2.r6qa:100"; do
    name="${file%%:*}" slots="${file##*:}"
    [ -f "$work/memory/$name" ] || fail "no memory file $name"
    count=$(grep -c '<PatchData>' "$work/memory/$name")
    [ "$count" -eq "$slots" ] || fail "$name holds $count patches, not $slots"
    [ -z "$(grep -o '<Name>[^<]*</Name>' "$work/memory/$name" | sed 1d | sort | uniq -d)" ] \
        || fail "two patches of $name share a name"
done

#--- a mistake in the list: no faults, and the reason on the standard error
export TWEAKPASS_EMULATOR_FAULTS="R6v2 unplug from=3"
unset TWEAKPASS_EMULATOR_MEMORY
start_editor mistake
grep -q 'TWEAKPASS_EMULATOR_FAULTS: "R6v2 unplug from=3": from=3 needs a unit: ms or s' "$work/$run.out" \
    || { cat "$work/$run.out"; fail "no word of the mistake"; }
grep -q 'no emulated faults are set' "$work/$run.out" || fail "the message does not say that no fault is set"
wait_for 20 "the pedals' frames past 4 s" line_time_beyond 4000
quit_editor
! log_has ' unplug$' || fail "a fault was set from a list with a mistake"
echo "PASS"
