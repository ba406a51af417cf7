#!/usr/bin/env bash
# The real editor on an emulated pedal, started while the version server (the addresses the
# install's message files give, on 127.0.0.1) offers a newer program or a newer firmware for the
# pedal: the start shows the update dialog (the program's before the main window, the firmware's
# when the pedal's areas are first read); a click on its download link ends the editor cleanly,
# with no other event needed to wake it, and the pedal gets its exit messages once.
set -u
editor="$1"
kind="${2:-application}"   # application | firmware
export TWEAKPASS_INSTALL_DIR="$(dirname "$(dirname "$editor")")"
export TWEAKPASS_EMULATED_PEDALS=R9
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME TWEAKPASS_EMULATOR_MEMORY TWEAKPASS_EMULATOR_FAULTS
work=$(mktemp -d /tmp/tweakpass-update-quit-XXXXXX)
server=""
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    [ -z "$server" ] || kill "$server" 2>/dev/null
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $1"; exit 1; }

# The install folder is copied, its message files' version server moved to a port of this run's
# own (so that no other run's editor meets this server, nor this one another's).
cp -r "$TWEAKPASS_INSTALL_DIR" "$work/install" || fail "the install folder could not be copied"
export TWEAKPASS_INSTALL_DIR="$work/install"
mkdir -p "$work/site"
python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()' "$work/site" >"$work/port" 2>"$work/server.out" &
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || fail "the version server did not start: $(cat "$work/server.out")"
for f in "$TWEAKPASS_INSTALL_DIR"/Localize/language_data*.xml; do
    sed -i "s|http://127\.0\.0\.1:[0-9]*/|http://127.0.0.1:$port/|g" "$f"
done

# The version text's address of the kind, as the message file gives it; the dialog's title and
# its height (the link is its third line, y 84 to 108, across its width).
messages="$TWEAKPASS_INSTALL_DIR/Localize/language_data_en.xml"
if [ "$kind" = firmware ]; then
    address=$(sed -n '/<FirmwareVersion/,/<\/FirmwareVersion>/s/.*<R9 [^>]*>\(http:[^<]*\)<\/R9>.*/\1/p' "$messages" | head -n 1)
    title="^$(sed -n 's/.*<FirmwareUpgradeTitlePre[^>]*>\([^<]*\)<.*/\1/p' "$messages" | head -n 1) R9 "
    dialogHeight=170
else
    address=$(sed -n '/<TweakPassVersion/,/<\/TweakPassVersion>/s/.*<win[^>]*>\(http:[^<]*\)<\/win>.*/\1/p' "$messages" | head -n 1)
    title="^$(sed -n 's/.*<TweakPassHyperLinkTitle[^>]*>\([^<]*\)<.*/\1/p' "$messages" | head -n 1)\$"
    dialogHeight=152
fi
path=$(echo "$address" | sed -n "s|^http://127\.0\.0\.1:$port\(/.*\)\$|\1|p")
[ -n "$path" ] || fail "the message file names no $kind version address on the server ($address)"
mkdir -p "$work/site$(dirname "$path")"
echo "99.0" > "$work/site$path"
[ "$(curl -s "$address")" = "99.0" ] || fail "the version server does not answer at $address"

export HOME="$work/home"
mkdir -p "$HOME"
export TWEAKPASS_EMULATOR_LOG="$work/pedal.log"
"$editor" >"$work/editor.out" 2>&1 &
pid=$!

dialog=""
for _ in $(seq 1 200); do
    dialog=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | tail -n 1)
    [ -n "$dialog" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the editor ended before the update dialog showed: $(cat "$work/editor.out")"
    sleep 0.1
done
[ -n "$dialog" ] || fail "no $kind update dialog appeared (server log: $(cat "$work/server.out"))"

# The dialog is the bottom of the window's content.
geometry=$(xdotool getwindowgeometry "$dialog" 2>/dev/null)
height=$(echo "$geometry" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ -n "$height" ] || fail "the dialog's size is unknown"
activate_window() { timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }
activate_window "$dialog" || fail "the dialog did not become active"
xdotool mousemove --window "$dialog" 200 $((height - dialogHeight + 96)) click 1

# Nothing else happens on the display from here on: the editor ends by itself or not at all.
for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the editor did not quit after the download link (windows: $(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' '))"
fi
wait "$pid"; rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the editor exited with $rc: $(tail -n 20 "$work/editor.out")"

# The pedal was taken out of editor mode once.
off=$(grep -c " R9 in F0 7D 00 .. 51 F7\$" "$work/pedal.log")
[ "$off" -eq 1 ] || { grep " R9 in " "$work/pedal.log" | tail -n 8; fail "R9 was sent $off exit messages"; }
echo "PASS"
