#!/usr/bin/env bash
# The real editor on an emulated R9 with damaged files, in English and in Japanese:
#   skin      every knob and background of the R9's common skin archive with one byte flipped
#             in each IDAT chunk: the program starts, draws the rest, and logs each image it skips;
#   texts     both message files cut short: the built-in English texts show, a box names the
#             files, the log says so, and File > Quit ends the program;
#   settings  a settings file that is not XML: it is kept beside under a dated name, a box says so,
#             and the defaults are written at exit.
# Pictures go into build/screenshots/: editor_bad_skin_<language>, editor_bad_texts_<language>_note
# (the box) and _quit (the File menu with Quit picked), editor_bad_settings_<language>.
#   usage: editor_bad_files_test.sh EDITOR DAMAGE_SKINS_TOOL SCREENSHOT_FOLDER
set -u
editor="$1"
damage="$2"
shots="$3"
install="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME
work=$(mktemp -d /tmp/tweakpass-badfiles-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$shots"

. "$(dirname "$0")/../support/main_window.sh"

# The program's boxes bear its name too: every visible window of that name but the main one.
boxes() {
    for id in $(xdotool search --onlyvisible --name "^YOKA Tweak&Pass\$" 2>/dev/null); do
        [ "$id" != "$w" ] && echo "$id"
    done
}

# wait_for TENTHS COMMAND...: runs the command every tenth of a second until it succeeds.
wait_for() {
    local tenths="$1"; shift
    for _ in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

has_window() { w=$(main_windows | tail -n 1); [ -n "$w" ]; }
has_box()    { box=$(boxes | tail -n 1); [ -n "$box" ]; }
has_exited() { ! kill -0 "$pid" 2>/dev/null; }
log_file()   { echo "$HOME/Documents/YOKA/Tweak&Pass/setting/ErrLog.log"; }
log_has()    { grep -qF -- "$1" "$(log_file)" 2>/dev/null; }

# The screen where the main window lies (at 0,0), and any box of the program over it.
picture() {
    sleep 0.5   # the last paint reaches the screen
    local width=808 height=584 id x y bw bh
    for id in $(boxes); do
        eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^\([XYWIDTHEG]*\)=/box\1=/p')"
        width=$(( boxX + boxWIDTH > width ? boxX + boxWIDTH : width ))
        height=$(( boxY + boxHEIGHT > height ? boxY + boxHEIGHT : height ))
    done
    import -window root -crop "${width}x${height}+0+0" "$shots/$1.png" 2>/dev/null || { echo "FAIL: no picture $1"; return 1; }
}

start() {   # $1: case, $2: locale, $3: install folder
    export HOME="$work/$1-$2"
    export LC_ALL="$2"
    export TWEAKPASS_INSTALL_DIR="$3"
    mkdir -p "$HOME"
    "$editor" >"$HOME/out.txt" 2>&1 &
    pid=$!
    wait_for 250 has_window || { echo "FAIL($1 $2): the main window did not appear"; cat "$HOME/out.txt"; return 1; }
    # At the screen's corner before anything is clicked or pictured there (a box may hold the
    # focus already, so the window is only moved).
    place_window "$w" 0 0 || { echo "FAIL($1 $2): the main window did not take its place"; return 1; }
}

# The start has read the R9's User Area into the Temporary folder.
area_read() { ls "$HOME/Documents/YOKA/Tweak&Pass/Temporary" 2>/dev/null | grep -q '^User Patch '; }

# Closes the main window, again every 3 s until the editor has gone: a close that comes while a
# window of the program is modal (the progress of a read from the pedal) is not the main window's.
close_until_exited() {
    local i
    for ((i = 0; i < 250; i++)); do
        (( i % 30 == 0 )) && wmctrl -i -c "$w" 2>/dev/null
        has_exited && return 0
        sleep 0.1
    done
    has_exited
}

finish() {   # $1: case; closes the main window and expects a clean exit
    wait_for 250 area_read || { echo "FAIL($1): the pedal's User Area was not read"; return 1; }
    close_until_exited || { echo "FAIL($1): the editor did not quit"; return 1; }
    wait "$pid"; local rc=$?; pid=""
    [ "$rc" -eq 0 ] || { echo "FAIL($1): the editor exited with $rc"; cat "$HOME/out.txt"; return 1; }
}

short() { [ "$1" = C ] && echo en || echo ja; }

#------------------------------------------------------------------------------
skins="$work/install-skin"
cp -r "$install" "$skins"
rm -rf "$skins/bin"
"$damage" "$skins/resources/R9/R9_Common.yrc" Knob Bkgd_ >/dev/null || { echo "FAIL: the skins were not damaged"; exit 1; }

for locale in C ja_JP.UTF-8; do
    l=$(short "$locale")
    start skin "$locale" "$skins" || exit 1
    wait_for 100 log_has "Skin image skipped: $skins/resources/R9/R9_Common.yrc/resource/" \
        || { echo "FAIL(skin $l): no skipped skin image in the log"; cat "$(log_file)"; exit 1; }
    log_has "(PNG: " || { echo "FAIL(skin $l): the log does not say what was wrong"; exit 1; }
    picture "editor_bad_skin_$l" || exit 1
    finish "skin $l" || exit 1
done

#------------------------------------------------------------------------------
texts="$work/install-texts"
cp -r "$install" "$texts"
rm -rf "$texts/bin"
for f in "$texts"/Localize/language_data_en.xml "$texts"/Localize/language_data_jp.xml; do
    head -c 300 "$f" >"$f.cut" && mv "$f.cut" "$f"
done

for locale in C ja_JP.UTF-8; do
    l=$(short "$locale")
    [ "$l" = en ] && file=language_data_en.xml || file=language_data_jp.xml
    start texts "$locale" "$texts" || exit 1
    wait_for 100 has_box || { echo "FAIL(texts $l): no box names the unreadable file"; exit 1; }
    log_has "Message file has not been parsed correctly, the built-in English texts are used: $texts/Localize/$file (not well-formed XML)" \
        || { echo "FAIL(texts $l): the log does not name the file"; cat "$(log_file)"; exit 1; }
    picture "editor_bad_texts_${l}_note" || exit 1
    wmctrl -i -c "$box"
    wait_for 50 sh -c '! xdotool getwindowname '"$box"' >/dev/null 2>&1' || { echo "FAIL(texts $l): the box did not close"; exit 1; }
    # File > Quit: the menu opens on the title, Up picks its last item, Return chooses it.
    xdotool mousemove 25 42 click 1
    xdotool key Up
    sleep 0.2
    picture "editor_bad_texts_${l}_quit" || exit 1
    xdotool key Return
    wait_for 250 has_exited || { echo "FAIL(texts $l): File > Quit did not end the program"; exit 1; }
    wait "$pid"; rc=$?; pid=""
    [ "$rc" -eq 0 ] || { echo "FAIL(texts $l): the editor exited with $rc"; exit 1; }
done

#------------------------------------------------------------------------------
for locale in C ja_JP.UTF-8; do
    l=$(short "$locale")
    setting="$work/settings-$locale/Documents/YOKA/Tweak&Pass/setting"
    mkdir -p "$setting" "$work/settings-$locale/Documents/YOKA/Tweak&Pass/patchgroup"
    printf 'not a settings file' >"$setting/Tweak&Pass.xml"
    start settings "$locale" "$install" || exit 1
    wait_for 100 has_box || { echo "FAIL(settings $l): no box tells of the damaged file"; exit 1; }
    picture "editor_bad_settings_$l" || exit 1
    wmctrl -i -c "$box"
    # The main window takes no close while a box is open: the box goes first.
    wait_for 50 sh -c '! xdotool getwindowname '"$box"' >/dev/null 2>&1' || { echo "FAIL(settings $l): the box did not close"; exit 1; }
    finish "settings $l" || exit 1
    kept=$(ls "$setting" | grep -c '^Tweak&Pass\.damaged-.*\.xml$')
    [ "$kept" -eq 1 ] || { echo "FAIL(settings $l): the damaged file was not kept beside"; ls "$setting"; exit 1; }
    grep -q "not a settings file" "$setting"/Tweak\&Pass.damaged-*.xml || { echo "FAIL(settings $l): the kept file changed"; exit 1; }
    grep -q "<EasyBoot>" "$setting/Tweak&Pass.xml" || { echo "FAIL(settings $l): no defaults written at exit"; exit 1; }
done
echo "PASS"
