#!/usr/bin/env bash
# One entry for people and CI:
#   ./dev.sh run    install what is missing, build, start the editor on the build's install folder
#   ./dev.sh test   install what is missing, build, run every test (GUI tests under Xvfb + openbox)
#   ./dev.sh build  install what is missing and build
#   ./dev.sh sanitize [address,undefined|thread]
#                   build with clang under the sanitizers into BUILD_DIR-<name> and run the
#                   unit tests there (ThreadSanitizer for the threaded tests: "thread")
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libxcomposite-dev libcurl4-openssl-dev libpng-dev libjpeg-dev libturbojpeg0-dev zlib1g-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libpugixml-dev
    clang libclang-rt-14-dev
    fonts-dejavu-core fonts-ipafont-gothic
    xvfb xauth openbox wmctrl xdotool imagemagick x11-utils
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Pedals attached through ALSA show up as raw MIDI devices.
has_midi_hardware() {
    compgen -G "/dev/snd/midiC*" >/dev/null
}

run_editor() {
    local editor="$BUILD_DIR/install/bin/YOKA Tweak&Pass"
    export TWEAKPASS_INSTALL_DIR="$PWD/$BUILD_DIR/install"
    if ! has_midi_hardware; then
        export TWEAKPASS_EMULATED_PEDALS="${TWEAKPASS_EMULATED_PEDALS:-R9,R6v2,R6,L6,R4Ko}"
        echo "No MIDI pedal attached: using emulated pedals $TWEAKPASS_EMULATED_PEDALS"
    fi
    if [ -z "${DISPLAY:-}" ]; then
        echo "No DISPLAY: starting the editor on a virtual X server (Xvfb); close it with Ctrl+C."
        exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox >/dev/null 2>&1 & sleep 0.5; exec "$0"' "$editor"
    fi
    exec "$editor"
}

run_tests() {
    # Every reader of outside files is fuzzed a little on each run.
    tests/fuzz/run-fuzzers.sh "$BUILD_DIR/fuzz"
    # Window tests need an X server with a window manager; they run one at a time (RUN_SERIAL).
    xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
        openbox >/dev/null 2>&1 &
        sleep 0.5
        exec ctest --test-dir "$0" --output-on-failure -j "$1"
    ' "$BUILD_DIR" "$JOBS"
}

# Every suite once more, window tests and the real program's included, built with clang under
# sanitizers (every report fails the test). tests/sanitizers/tsan.supp is ThreadSanitizer's
# suppressions file; it holds none (a report in our code is mended, never suppressed).
run_sanitized_tests() {
    local sanitizers="${1:-address,undefined}"
    local dir="$BUILD_DIR-${sanitizers//,/-}"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DTWEAKPASS_SANITIZE="$sanitizers" -DTWEAKPASS_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$dir" -j "$JOBS"
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp}" \
    xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
        openbox >/dev/null 2>&1 &
        sleep 0.5
        exec ctest --test-dir "$0" --output-on-failure -j "$1"
    ' "$dir" "$JOBS"
}

case "${1:-}" in
    run)   install_missing; build; run_editor ;;
    test)  install_missing; build; run_tests ;;
    build) install_missing; build ;;
    sanitize) install_missing; run_sanitized_tests "${2:-address,undefined}" ;;
    *)     echo "usage: $0 run|test|build|sanitize [address,undefined|thread]" >&2; exit 2 ;;
esac
