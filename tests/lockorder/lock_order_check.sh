#!/usr/bin/env bash
# Runs a test executable's tests with the lock-order recorder preloaded: fails when a test fails
# or when two threads took two JUCE locks in opposite orders (a pair that can wait for each other
# and abort with EDEADLK), printing both orders' stacks with their functions.
#   lock_order_check.sh <recorder library> <test executable> <gtest filter> [repeats]
set -u
recorder="$1"
tests="$2"
filter="$3"
repeats="${4:-1}"
report=$(mktemp /tmp/tweakpass-lock-order-XXXXXX)
trap 'rm -f "$report"' EXIT

TP_LOCK_ORDER_REPORT="$report" LD_PRELOAD="$recorder" "$tests" --gtest_filter="$filter" --gtest_repeat="$repeats" >"$report.out" 2>&1
rc=$?
tail -n 3 "$report.out"
if [ "$rc" -ne 0 ]; then
    cat "$report.out" "$report"
    rm -f "$report.out"
    echo "FAIL: the tests failed under the recorder ($rc)"
    exit 1
fi
rm -f "$report.out"
grep -q "^lock orders:" "$report" || { echo "FAIL: the recorder did not run (no summary)"; exit 1; }
if grep "^lock orders:" "$report" | grep -vq " 0 destroyed mutexes not followed"; then
    cat "$report"
    echo "FAIL: the recorder lost track of destroyed mutexes; its pairs cannot be trusted"
    exit 1
fi
if grep -q "^LOCK ORDER INVERSION" "$report"; then
    # Each frame "file(+offset)" of our executable with its function and line.
    while IFS= read -r line; do
        case "$line" in
            "$tests"\(+0x*)
                offset=$(echo "$line" | sed -n 's/.*(+\(0x[0-9a-f]*\)).*/\1/p')
                echo "    $(addr2line -f -C -p -e "$tests" "$offset" 2>/dev/null)" ;;
            *) echo "$line" ;;
        esac
    done < "$report"
    echo "FAIL: locks taken in opposite orders by two threads"
    exit 1
fi
cat "$report"
echo "PASS"
