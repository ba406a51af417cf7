# Sourced by the tests that run the real editor: prints the id of each visible main window of the
# program. The splash bears the program's name too, but only the main window is at least
# 800 x 550 (a window just mapped may not have its size yet).
main_windows() {
    for id in $(xdotool search --onlyvisible --name "^YOKA Tweak&Pass\$" 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
        [ -n "$size" ] && set -- $size && [ "$1" -ge 800 ] && [ "$2" -ge 550 ] && echo "$id"
    done
}
