#!/usr/bin/env bash
# The real editor as `./dev.sh run` starts it without pedals attached: emulated R9, R6v2, R6, L6
# and R4Ko, in English and in Japanese. The program lists where its components lie
# (TWEAKPASS_UI_DUMP, asked for through the listing's ".request" file): each family's tab is found
# there, clicked at its centre, and the listing must then show that tab in front and, inside the
# window, that pedal's own editor container with its title bar and its section editor, the chain
# drawn with units of the family in view, and no other container. Then a patch is chosen as a user
# chooses one: a click on the User Area below the pedal's node in the library tree, which the list
# view then shows, and a click on the list's third cell. The listing must show that cell chosen
# and current, the tab still in front, and the chain changed to that patch's units. Then the
# window's picture is written into build/screenshots/ (editor_run_<language>_tab<i>.png).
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

# tab text | container | title bar | section editor | prefix of the family's unit types | the
# pedal's node in the tree | the number the list gives its third patch
expected='R6v2/R6Q|SectionEditorAndTotalR6v2|SectionTitleBarR6v2|SectionEditorR6v2|R6Q_|R6v2/R6Q|A2
R9|SectionEditorAndTotalR9|SectionTitleBarR9|SectionEditorR9|R9_|R9|01-3
L6|SectionEditorAndTotalL6|SectionTitleBarR6|SectionEditorL6|L6_|L6|A2
R6|SectionEditorAndTotalR6|SectionTitleBarR6|SectionEditorR6|R6_|R6|A2
R4Ko|SectionEditorAndTotalR4|SectionTitleBarR4|SectionEditorR4|R4_|R4Ko|A2'

# Asks the program for its listing; 1 when none came within 5 s.
ask_listing() {
    rm -f "$TWEAKPASS_UI_DUMP"
    : > "$TWEAKPASS_UI_DUMP.request"
    for _ in $(seq 1 100); do
        [ -s "$TWEAKPASS_UI_DUMP" ] && return 0
        sleep 0.05
    done
    return 1
}

# The centre on the screen of the first component of the class (whose text is $2 when given),
# from the listing: "x y", nothing when none is listed.
centre_of() {
    awk -v class="$1" -v text="${2:-}" '$1 == class && (text == "" || index($0, "text=\"" text "\"")) {
        for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        print int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2); exit }' "$TWEAKPASS_UI_DUMP"
}

# The centre on the screen of the User Area item below the pedal's node of the label $1: "x y".
user_area_of() {
    awk -v node="$1" '$1 == "TreeItem" {
        for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        if (v["kind"] == 100) below = index($0, "label=\"" node "\"") > 0
        else if (below && v["kind"] == 110 && v["shown"] == 1) { print int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2); exit } }' "$TWEAKPASS_UI_DUMP"
}

# 0 when the listing shows that User Area item selected.
area_selected() {
    awk -v node="$1" '$1 == "TreeItem" {
        for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        if (v["kind"] == 100) below = index($0, "label=\"" node "\"") > 0
        else if (below && v["kind"] == 110) { found = v["selected"] == 1; exit } }
        END { exit found ? 0 : 1 }' "$TWEAKPASS_UI_DUMP"
}

# The list cell of the patch index $1 as "x y|number|selected current", nothing when not in view.
list_cell() {
    awk -v patch="$1" '$1 == "ListCell" {
        for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        if (v["index"] != patch) next
        number = $0; sub(/.* number="/, "", number); sub(/".*/, "", number)
        print int(v["x"] + v["w"] / 2) " " int(v["y"] + v["h"] / 2) "|" number "|" v["selected"] " " v["current"]; exit }' "$TWEAKPASS_UI_DUMP"
}

# The unit types of the section editor $1's chain, as the listing gives them.
chain_of() {
    awk -v ed="$1" '$1 == ed { for (i = 2; i <= NF; ++i) if (index($i, "types=") == 1) { print substr($i, 7); exit } }' "$TWEAKPASS_UI_DUMP"
}

# 0 when the listing shows the tab in front with its own pedal's editor; otherwise prints why.
shows_tab() {   # $1 tab, $2 container, $3 title bar, $4 section editor, $5 unit prefix
    awk -v tab="$1" -v container="$2" -v bar="$3" -v ed="$4" -v prefix="$5" '
        function field(name,   i, kv) { for (i = 2; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] } return "" }
        function inside(a, b) { return a["x"] >= b["x"] && a["y"] >= b["y"] && a["x"] + a["w"] <= b["x"] + b["w"] && a["y"] + a["h"] <= b["y"] + b["h"] }
        $1 == "HelloWorldWindow" { win["x"] = field("x"); win["y"] = field("y"); win["w"] = field("w"); win["h"] = field("h") }
        $1 == "TabBarButton" && field("front") == 1 { front = $0 }
        $1 ~ /^SectionEditorAndTotal/ { ++containers; if ($1 == container) { own = 1; depth = match($0, /[^ ]/) } else other = $1 }
        own && $1 == bar && match($0, /[^ ]/) == depth + 2 {
            b["x"] = field("x"); b["y"] = field("y"); b["w"] = field("w"); b["h"] = field("h")
            if (b["w"] > 0 && b["h"] > 0 && inside(b, win)) titled = 1 }
        own && $1 == ed && match($0, /[^ ]/) == depth + 2 {
            b["x"] = field("x"); b["y"] = field("y"); b["w"] = field("w"); b["h"] = field("h")
            if (b["w"] > 0 && b["h"] > 0 && inside(b, win)) placed = 1
            drawn = field("drawn"); units = field("units"); shown = field("shown")
            n = split(field("types"), types, ","); family = 0
            for (i = 1; i <= n; ++i) if (index(types[i], prefix) == 1) ++family }
        END {
            why = ""
            if (index(front, "text=\"" tab "\"") == 0) why = why " the tab is not in front;"
            if (! own) why = why " no " container ";"
            if (containers != 1) why = why " " containers " containers shown (" other ");"
            if (! titled) why = why " no " bar " inside the window;"
            if (! placed) why = why " no " ed " inside the window;"
            if (drawn != 1) why = why " the chain is not drawn;"
            if (units < 1 || shown < 1) why = why " no unit in view (" units " units, " shown " shown);"
            if (family < 1) why = why " no unit of the family (" prefix ");"
            if (why != "") { print why; exit 1 }
        }' "$TWEAKPASS_UI_DUMP"
}

# Asks for listings until the tab shows, for at most 10 s; prints why not and answers 1.
wait_for_tab() {
    local why=""
    for _ in $(seq 1 50); do
        if ask_listing; then
            why=$(shows_tab "$@") && return 0
        else
            why="no listing came"
        fi
        sleep 0.2
    done
    echo "$why"
    return 1
}

run_language() {   # $1: locale, $2: short name
    export HOME="$work/$2"
    export LC_ALL="$1"
    export TWEAKPASS_UI_DUMP="$work/$2.listing"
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

    local i=0 tab container bar ed prefix node number centre away why before cell
    while IFS='|' read -r tab container bar ed prefix node number; do
        centre="" away=""
        for _ in $(seq 1 50); do
            ask_listing && centre=$(centre_of TabBarButton "$tab") && away=$(centre_of SectionPatchTree)
            [ -n "$centre" ] && [ -n "$away" ] && break
            sleep 0.2
        done
        [ -n "$centre" ] || { echo "FAIL($2): no tab $tab in the listing"; kill "$pid"; return 1; }
        # The click on the tab, then the pointer rests on the library tree, away from the editor.
        # shellcheck disable=SC2086
        xdotool mousemove $centre click 1 mousemove $away
        if ! why=$(wait_for_tab "$tab" "$container" "$bar" "$ed" "$prefix"); then
            echo "FAIL($2): tab $tab:$why"
            cat "$TWEAKPASS_UI_DUMP" 2>/dev/null
            kill "$pid"
            return 1
        fi
        # The patch is chosen through the pedal's node and the list, as a user does: first its
        # User Area, which the list view then shows.
        before=$(chain_of "$ed")
        centre=$(user_area_of "$node")
        [ -n "$centre" ] || { echo "FAIL($2): no User Area below the node $node"; cat "$TWEAKPASS_UI_DUMP"; kill "$pid"; return 1; }
        # shellcheck disable=SC2086
        xdotool mousemove $centre click 1 mousemove $away
        cell=""
        for _ in $(seq 1 50); do
            # Once the item is selected, one more listing: the list view's update posted by the
            # choice has run before its cells are read.
            if ask_listing && area_selected "$node" && ask_listing; then
                cell=$(list_cell 2)
                [ -n "$cell" ] && [ "$(echo "$cell" | cut -d'|' -f2)" = "$number" ] && break
            fi
            cell=""
            sleep 0.2
        done
        [ -n "$cell" ] || { echo "FAIL($2): tab $tab: the list does not show the User Area of $node (patch $number)"; cat "$TWEAKPASS_UI_DUMP"; kill "$pid"; return 1; }
        # Then its third patch in the list.
        # shellcheck disable=SC2086
        xdotool mousemove ${cell%%|*} click 1 mousemove $away
        why="the cell was not chosen"
        for _ in $(seq 1 50); do
            if ask_listing; then
                cell=$(list_cell 2)
                if [ "$(echo "$cell" | cut -d'|' -f3)" != "1 1" ]; then
                    why="patch $number is not chosen and current ($cell)"
                elif ! why=$(shows_tab "$tab" "$container" "$bar" "$ed" "$prefix"); then
                    why="after the choice:$why"
                elif [ "$(chain_of "$ed")" = "$before" ]; then
                    why="the chain still shows the units it had before the choice ($before)"
                else
                    why=""; break
                fi
            else
                why="no listing came"
            fi
            sleep 0.2
        done
        if [ -n "$why" ]; then
            echo "FAIL($2): tab $tab: $why"
            cat "$TWEAKPASS_UI_DUMP" 2>/dev/null
            kill "$pid"
            return 1
        fi
        # One more round through the program's message loop: the paint that followed what the
        # listing showed is on the screen before the picture is taken.
        ask_listing || { echo "FAIL($2): no listing after tab $tab"; kill "$pid"; return 1; }
        import -window "$w" "$shots/editor_run_$2_tab$i.png" 2>/dev/null \
            || { echo "FAIL($2): no picture of tab $tab"; kill "$pid"; return 1; }
        i=$((i + 1))
    done <<< "$expected"

    wmctrl -i -c "$w"
    for _ in $(seq 1 250); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "FAIL($2): the editor did not quit"; kill "$pid"; return 1; fi
    wait "$pid"; local rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL($2): the editor exited with $rc"; cat "$work/$2.out"; return 1; }
}

run_language C en || exit 1
run_language ja_JP.UTF-8 ja || exit 1
echo "PASS"
