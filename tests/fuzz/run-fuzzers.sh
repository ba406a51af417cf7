#!/bin/sh
# Builds the fuzzers into BUILD_DIR with clang and runs each one for SECONDS (default 5) on its
# corpus: the seeds of tests/data or of its seed maker, plus whatever earlier runs in the same
# build folder found (and, for a fuzzer that asks, another fuzzer's corpus, read only). Exits non-zero when a fuzzer finds a crash, a hang, a leak or a huge
# allocation; the input that did it is kept in BUILD_DIR/artifacts.
#   usage: tests/fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-5}
mkdir -p "$build"
build=$(cd "$build" && pwd)

cmake -S "$here" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -- -j"${FUZZ_JOBS:-2}" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }

mkdir -p "$build/artifacts"
status=0
while IFS='|' read -r name seeds maker also dict; do
    [ -n "$name" ] || continue
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    if [ -n "$maker" ]; then
        "$build/$maker" "$corpus"
    fi
    # libFuzzer adds what it finds to the first folder only; a seed folder of the source tree is
    # read, never written.
    set -- "$corpus"
    if [ -n "$seeds" ] && [ -d "$seeds" ]; then
        set -- "$@" "$seeds"
    fi
    if [ -n "$also" ] && [ -d "$build/corpus/$also" ]; then
        set -- "$@" "$build/corpus/$also"
    fi
    if [ -n "$dict" ]; then
        set -- -dict="$dict" "$@"
    fi
    log="$build/$name.log"
    if "$build/$name" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 \
        -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 "$@" >"$log" 2>&1; then
        echo "$name: ok ($(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s)"
    else
        echo "$name: FAILED, see $log"
        tail -40 "$log"
        status=1
    fi
done <"$build/fuzzers.list"
exit $status
