#!/usr/bin/env bash
# The real editor on three emulated pedals, two of which are pulled out at the same moment (as
# when a hub is unplugged), set through the environment's fault list, in English and in
# Japanese. From the moment they go, the program keeps answering: each listing asked for
# (TWEAKPASS_UI_DUMP) comes within a second; no box appears; the tabs follow within a few
# seconds and show the one pedal left, in front. Then the window's picture is written into
# build/screenshots/ (editor_hub_pulled_<language>.png) and the editor quits cleanly.
set -u
editor="$1"
shots="$2"
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9,R6,L6
# The pedals go 12 s after the start: the program has read their memory areas by then, also when
# it runs under a sanitizer on a busy machine (pulled while it reads, it tells of the failed read).
export TWEAKPASS_EMULATOR_FAULTS="R6 unplug from=12s; L6 unplug from=12s"
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME TWEAKPASS_EMULATOR_MEMORY
work=$(mktemp -d /tmp/tweakpass-hub-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$shots"

. "$(dirname "$0")/../support/main_window.sh"
main_window() { main_windows | tail -n 1; }

fail() {
    echo "FAIL($name): $*"
    import -window root "$shots/editor_hub_failed_$name.png" 2>/dev/null
    [ -f "$TWEAKPASS_UI_DUMP" ] && cat "$TWEAKPASS_UI_DUMP"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Asks the program for its listing; 1 when none came within $1 tenths of a second.
ask_listing() {
    local i
    rm -f "$TWEAKPASS_UI_DUMP"
    : > "$TWEAKPASS_UI_DUMP.request"
    for ((i = 0; i < $1 * 2; i++)); do
        [ -s "$TWEAKPASS_UI_DUMP" ] && return 0
        sleep 0.05
    done
    return 1
}

# The tabs the listing shows, in their order on the screen, the front one marked with a star.
tabs_shown() {
    awk '$1 == "TabBarButton" {
            for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
            t = v["name"]; gsub(/"/, "", t); print v["x"] " " t (v["front"] == 1 ? "*" : "") }' "$TWEAKPASS_UI_DUMP" \
        | sort -n | cut -d' ' -f2 | paste -sd' ' -
}

# Windows of the program other than the main window: a box, a menu (none is opened here). The
# listing's "Pointer" line says where the pointer is and is no window.
other_windows() {
    awk '/^[^ ]/ && $1 != "HelloWorldWindow" && $1 != "Pointer" { print $1 }' "$TWEAKPASS_UI_DUMP"
}

run_language() {   # $1: locale, $2: short name
    name="$2"
    export HOME="$work/$name"
    export LC_ALL="$1"
    export TWEAKPASS_UI_DUMP="$work/$name.listing"
    local log="$work/$name.frames" i w="" shown
    export TWEAKPASS_EMULATOR_LOG="$log"
    mkdir -p "$HOME"
    "$editor" >"$work/$name.out" 2>&1 &
    pid=$!
    for ((i = 0; i < 250; i++)); do
        sleep 0.1
        w=$(main_window)
        [ -n "$w" ] && break
    done
    [ -n "$w" ] || fail "the main window did not appear"
    activate_window "$w" || fail "the window did not become active"
    place_window "$w" 0 0 1200 760 || fail "the window did not take its place"

    for ((i = 0; i < 150; i++)); do
        ask_listing 50 && [ "$(tabs_shown)" = "R9* L6 R6" ] && break
        sleep 0.1
    done
    [ "$(tabs_shown)" = "R9* L6 R6" ] || fail "the three tabs did not show (tabs: $(tabs_shown))"
    for ((i = 0; i < 200; i++)); do
        grep -q ' L6 unplug$' "$log" 2>/dev/null && grep -q ' R6 unplug$' "$log" && break
        sleep 0.1
    done
    grep -q ' L6 unplug$' "$log" && grep -q ' R6 unplug$' "$log" || fail "the two pedals were not pulled out"

    # From the unplug on, every listing comes within a second, until the tabs have followed.
    local start=$SECONDS
    while :; do
        ask_listing 10 || fail "the window did not answer for a second, $((SECONDS - start)) s after the unplug"
        [ -z "$(other_windows)" ] || fail "a window opened: $(other_windows)"
        shown=$(tabs_shown)
        [ "$shown" = "R9*" ] && break
        [ $((SECONDS - start)) -lt 10 ] || fail "the tabs did not follow within 10 s (tabs: $shown)"
        sleep 0.2
    done
    # A second more: no box comes late.
    for ((i = 0; i < 5; i++)); do
        sleep 0.2
        ask_listing 10 || fail "the window did not answer after the tabs followed"
        [ -z "$(other_windows)" ] || fail "a window opened: $(other_windows)"
    done
    import -window "$w" "$shots/editor_hub_pulled_$name.png" 2>/dev/null || fail "no picture"

    wmctrl -i -c "$w"
    for ((i = 0; i < 250; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the editor did not quit"
    wait "$pid" || { cat "$work/$name.out"; fail "the editor exited with an error"; }
    pid=""
}

run_language C en
run_language ja_JP.UTF-8 ja
echo "PASS"
