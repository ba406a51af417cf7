#!/usr/bin/env bash
# The real launcher, as installed, without a display: it finds its install folder above its own
# bin/ (a path with blanks, "&", ";", "$(" and a quote), watches a made-up USB device list and
# reads the install folder's default settings ("EasyBoot" 1, no user file). Plugging in a pedal
# starts the stand-in editor exactly once with exactly the argument "dmy"; a second launcher ends
# at once and starts nothing; a termination request ends the first cleanly.
#   launcher_program_test.sh <launcher> <stand-in editor> <reap-orphans runner>
# Each launcher runs under the runner, which ends only when every editor it started has ended,
# so the starts are counted exactly.
set -u
launcher_built=$(realpath "$1")
standin=$(realpath "$2")
reaper=$(realpath "$3")

root=$(mktemp -d /tmp/tweakpass-launcher-XXXXXX)
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$root"' EXIT

install="$root/Tweak Pass & co; \$(touch oops) it's here"
usb="$root/usb devices"
records="$root/records"
mkdir -p "$install/bin" "$install/setting" "$usb" "$records" "$root/home" "$root/device store"
cp "$launcher_built" "$install/bin/YOKA Tweak&Pass startup"
cp "$standin" "$install/bin/YOKA Tweak&Pass"
cat > "$install/setting/Tweak&Pass.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Setting>
  <EasyBoot>1</EasyBoot>
</Setting>
XML
launcher="$install/bin/YOKA Tweak&Pass startup"

export HOME="$root/home"
export TWEAKPASS_USB_DEVICES_DIR="$usb"
export TP_STANDIN_RECORDS="$records"
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME TWEAKPASS_INSTALL_DIR
cd "$root"

fail() { echo "FAIL: $*"; exit 1; }
starts() { find "$records" -name '*.call' | wc -l; }
# wait_for <what> <command...>: up to 10 s for the command to succeed (eval for a condition
# whose words must be expanded afresh each time).
wait_for() {
    local what="$1"; shift
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what"
}

"$reaper" "$launcher" &
first=$!
lock="$HOME/.config/YOKA/.YOKA_TweakAndPass_startup.lock"
wait_for "the launcher did not take its instance lock" test -e "$lock"
kill -0 "$first" 2>/dev/null || fail "the launcher ended by itself"
[ "$(starts)" -eq 0 ] || fail "the editor started with no pedal plugged in"

# A pedal is plugged in: its folder appears in the list (a link, as the system's list has).
device="$root/device store/1-1"
mkdir -p "$device"
printf '7a3c\n' > "$device/idVendor"
printf '03b7\n' > "$device/idProduct"
printf '0100\n' > "$device/bcdDevice"
printf 'YOKA Pedal\n' > "$device/product"
ln -s "$device" "$usb/1-1"
wait_for "the editor was not started after the pedal was plugged in" eval '[ "$(starts)" -ge 1 ]'

# A second launcher ends at once, with success, starts nothing and leaves the first running.
timeout 10 "$reaper" "$launcher"
second=$?
[ "$second" -eq 0 ] || fail "the second launcher ended with $second"
kill -0 "$first" 2>/dev/null || fail "the first launcher went away"

# Asked to end, the first launcher ends cleanly.
kill -TERM "$first"
wait_for "the launcher did not end when asked" eval '! kill -0 "$first" 2>/dev/null'
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "the launcher ended with $rc"

[ "$(starts)" -eq 1 ] || fail "the editor was started $(starts) times, not once"
record=$(find "$records" -name '*.call')
[ "$(cat "$record")" = "$(printf '1\ndmy')" ] || fail "the editor was started with: $(cat "$record")"
[ -z "$(find "$root" -name oops)" ] || fail "a part of the install path ran as a command"
echo "PASS"
