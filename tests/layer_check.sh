#!/usr/bin/env bash
# The build's layers, checked: every project #include "..." in a target's folders names a header of
# that target or of a target in its link closure. The table comes from the configure step
# (tp_record_layer): "<target>|<folders>|<linked targets>", folders relative to the source root and
# read without their subfolders. The test folders' headers are header-only fixtures: they are
# checked as part of each test source that includes them, against that source's target.
# Fails with file:line for each include outside the closure.
#   layer_check.sh <source root> <layer table>
set -u
root="$1"
table="$2"
[ -f "$table" ] || { echo "FAIL: no layer table at $table (configure the build first)"; exit 1; }

declare -A owner deps closure
while IFS='|' read -r target dirs links; do
    [ -n "$target" ] || continue
    deps[$target]="$links"
    for d in $dirs; do
        if [ -n "${owner[$d]:-}" ]; then
            echo "FAIL: folder $d belongs to both ${owner[$d]} and $target"
            exit 1
        fi
        owner[$d]="$target"
    done
done < "$table"

is_test_layer() { [[ "$1" == tests/* ]]; }

# The targets a target reaches through its links, itself included (only our own targets count).
closure_of() {
    local start="$1" t d
    [ -n "${closure[$start]:-}" ] && return
    local -A seen=()
    local todo=("$start")
    while [ "${#todo[@]}" -gt 0 ]; do
        t="${todo[-1]}"; unset 'todo[-1]'
        [ -n "${seen[$t]:-}" ] && continue
        seen[$t]=1
        for d in ${deps[$t]:-}; do
            [ -n "${deps[$d]+set}" ] && [ -z "${seen[$d]:-}" ] && todo+=("$d")
        done
    done
    closure[$start]=" ${!seen[*]} "
}

failed=0
checked=0
declare -A visited

# Path helpers that set $path instead of printing: the check runs over every include of the
# house, and a process per include makes it crawl on a busy machine.
# normalise <path>: the path with its "." and ".." steps taken out (as realpath -m).
normalise() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case "$part" in
            ""|.) ;;
            ..) [ "${#out[@]}" -gt 0 ] && unset 'out[-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    path="${out[*]}"
}

# folder_of <path>: the folder that holds it ("." for the root).
folder_of() { if [[ "$1" == */* ]]; then path="${1%/*}"; else path=.; fi; }

# check <file relative to root> <target whose closure counts>
check() {
    local rel="$1" target="$2" found hit line inc resolved incdir other filedir path
    [ -n "${visited[$target:$rel]:-}" ] && return
    visited[$target:$rel]=1
    folder_of "$rel"; filedir="$path"
    includes_of "$root/$rel"; local lines="$found"
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        line="${hit%%:*}"
        [[ "${hit#*:}" =~ \"([^\"]+)\" ]] || continue
        inc="${BASH_REMATCH[1]}"
        # As the compiler looks: beside the file, then the include roots (the source root; the
        # tests folder for the test targets).
        if [ -f "$root/$filedir/$inc" ]; then
            resolved="$filedir/$inc"
        elif [ -f "$root/$inc" ]; then
            resolved="$inc"
        elif [ -f "$root/tests/$inc" ]; then
            resolved="tests/$inc"
        else
            continue            # a generated or system header
        fi
        normalise "$resolved"; resolved="$path"
        folder_of "$resolved"; incdir="$path"
        other="${owner[$incdir]:-}"
        checked=$((checked + 1))
        if [ -z "$other" ]; then
            echo "FAIL: $rel:$line: includes $resolved, which no target owns"
            failed=1
        elif is_test_layer "$incdir"; then
            check "$resolved" "$target"
        elif [[ "${closure[$target]}" != *" $other "* ]]; then
            echo "FAIL: $rel:$line: $target includes $resolved of $other, which it does not link"
            failed=1
        fi
    done <<< "$lines"
}

# Every include line of the owned folders, read by one grep before the walk ("line:text" per
# line, keyed by the file's path); a file outside them is read when the walk reaches it.
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
declare -A includes scanned
while IFS= read -r -d '' file; do
    scanned[$file]=1
done < <(for dir in "${!owner[@]}"; do find "$root/$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) -print0; done)
while IFS= read -r hit; do
    [[ "$hit" =~ ^(.*):([0-9]+:.*)$ ]] || continue
    includes[${BASH_REMATCH[1]}]+="${BASH_REMATCH[2]}"$'\n'
done < <(printf '%s\0' "${!scanned[@]}" | xargs -0 -r grep -nHE "$include_pattern")

# includes_of <path>: sets $found to the file's include lines.
includes_of() {
    if [ -n "${scanned[$1]:-}" ]; then
        found="${includes[$1]:-}"
    else
        found=$(grep -nE "$include_pattern" "$1")
    fi
}

for dir in "${!owner[@]}"; do
    target="${owner[$dir]}"
    closure_of "$target"
    pattern='*.h'
    is_test_layer "$dir" && pattern='*.cpp'     # headers there are checked from their includers
    while IFS= read -r -d '' file; do
        check "${file#"$root"/}" "$target"
    done < <(find "$root/$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name "$pattern" \) -print0)
done

if [ "$failed" -ne 0 ]; then
    echo "An include reaches a target outside the including target's link closure."
    exit 1
fi
echo "Every project include ($checked) stays inside its target's link closure."
