#!/usr/bin/env bash
# The libraries below the user interface build without JUCE's window modules. Fails when a source
# of one of the given folders (each read without its subfolders) includes a GUI module header, or
# a header of a library above the headless ones (the shell, the controller, the editor, the views,
# the tree); a folder's own headers are its own.
#   headless_check.sh <source root> <folder>...
set -u
root="$1"; shift

gui_module='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](juce_gui_basics|juce_gui_extra|juce_audio_utils|juce_audio_processors|juce_opengl|juce_video|juce_product_unlocking)/'
upper_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(shell/|guiservices/|controller/|editor/|views/|library/|launcher/|resources/|tools/)'

failed=0
for folder in "$@"; do
    dir="$root/$folder"
    sources=$(find "$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
    if [ -z "$sources" ]; then
        echo "FAIL: $folder holds no sources (moved? update the headless list)"
        failed=1
        continue
    fi
    # One grep per pattern over the folder's sources: a process per file makes the check crawl
    # on a busy machine.
    mapfile -t files <<< "$sources"
    hits=$(grep -nHE "$gui_module" "${files[@]}"; grep -nHP "$upper_header" "${files[@]}" | grep -vP "^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*\"\Q$folder\E/[^/\"]+\"")
    if [ -n "$hits" ]; then
        while IFS= read -r hit; do
            echo "FAIL: ${hit#"$root"/}"
        done <<< "$hits"
        failed=1
    fi
done

if [ "$failed" -ne 0 ]; then
    echo "A headless library includes a window module or a library above it."
    exit 1
fi
echo "Headless libraries include no window module: $*"
