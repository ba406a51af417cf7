#!/usr/bin/env bash
# The real editor as `./dev.sh run` starts it without pedals attached: emulated R9, R6v2, R6, L6
# and R4Ko, in English and in Japanese. Each family's tab is clicked and the window's picture
# written into build/screenshots/ (editor_run_<language>_<tab>.png); every tab shows its title bar.
set -u
editor="$1"
shots="$2"
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9,R6v2,R6,L6,R4Ko
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME
work=$(mktemp -d /tmp/tweakpass-tabs-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$shots"

. "$(dirname "$0")/../support/main_window.sh"
main_window() { main_windows | tail -n 1; }

run_language() {   # $1: locale, $2: short name
    export HOME="$work/$2"
    export LC_ALL="$1"
    mkdir -p "$HOME"
    "$editor" >"$work/$2.out" 2>&1 &
    local pid=$! w=""
    for _ in $(seq 1 250); do
        sleep 0.1
        w=$(main_window)
        [ -n "$w" ] && break
    done
    [ -n "$w" ] || { echo "FAIL($2): the main window did not appear"; cat "$work/$2.out"; kill "$pid"; return 1; }
    activate_window "$w" || { echo "FAIL($2): the window did not become active"; kill "$pid"; return 1; }
    place_window "$w" 0 0 1200 760 || { echo "FAIL($2): the window did not take its place"; kill "$pid"; return 1; }
    # The window's frame at the screen's corner: the tabs lie under the menu bar, at these x.
    local i x
    i=0
    for x in 44 91 122 153 186; do
        xdotool mousemove "$x" 67 click 1
        sleep 0.6
        xdotool mousemove 300 100
        sleep 0.4
        import -window "$w" "$shots/editor_run_$2_tab$i.png" 2>/dev/null \
            || { echo "FAIL($2): no picture of tab $i"; kill "$pid"; return 1; }
        i=$((i + 1))
    done
    wmctrl -i -c "$w"
    for _ in $(seq 1 250); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "FAIL($2): the editor did not quit"; kill "$pid"; return 1; fi
    wait "$pid"; local rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL($2): the editor exited with $rc"; cat "$work/$2.out"; return 1; }
}

run_language C en || exit 1
run_language ja_JP.UTF-8 ja || exit 1
echo "PASS"
