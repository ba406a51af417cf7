# Sourced by the tests that run the real editor: prints the id of each visible main window of the
# program. The splash bears the program's name too, but only the main window is at least
# 800 x 550 (a window just mapped may not have its size yet).
main_windows() {
    for id in $(xdotool search --onlyvisible --name "^YOKA Tweak&Pass\$" 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
        [ -n "$size" ] && set -- $size && [ "$1" -ge 800 ] && [ "$2" -ge 550 ] && echo "$id"
    done
}

# Moves the window (and resizes it, given a size), then waits until the X server reports it there
# and it stays so for a few polls; the request is made again now and then, since a window manager
# still busy with a window it has just mapped may drop one. Non-zero when the window does not get
# there within 10 s or has gone (xdotool then answers with an X error, which is ignored here).
place_window() {   # id x y [width height]
    local id="$1" x="$2" y="$3" w="${4:-}" h="${5:-}" i held=0 geometry
    for i in $(seq 0 99); do
        if [ $((i % 20)) -eq 0 ]; then
            xdotool windowmove "$id" "$x" "$y" 2>/dev/null
            [ -z "$w" ] || xdotool windowsize "$id" "$w" "$h" 2>/dev/null
        fi
        geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null) || return 1
        if echo "$geometry" | grep -q "Position: $x,$y " \
            && { [ -z "$w" ] || echo "$geometry" | grep -q "Geometry: ${w}x${h}\$"; }; then
            held=$((held + 1))
            [ "$held" -ge 3 ] && return 0
        else
            held=0
        fi
        sleep 0.1
    done
    return 1
}

# Makes the window the active one and waits until the window manager says it is (at most 10 s),
# so that what is sent next reaches a window that has the keyboard focus, as a user's keys do: a
# window just shown may still be getting its focus, and JUCE refreshes the modifier keys from the
# real keyboard when the focus arrives, which drops the Ctrl of a key sent to it meanwhile.
activate_window() {   # id
    timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null
}
