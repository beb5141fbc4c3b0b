#!/usr/bin/env bash
# --crash-test faults on purpose: the run dies of SIGSEGV leaving a report in crashes/ that names the
# faulting function; the next start logs the report by name and moves it to crashes/sent/.
#   ads_crash_report.sh STRIKELINE WORK_DIR
set -u
game=$1 work=$2
data=$work/data
rm -rf "$work"
mkdir -p "$data"
fail() {
    echo "crash report check: $*"
    for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done
    exit 1
}
# ASan would report the fault itself and exit on its own terms; let the game's handler have it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:allow_user_segv_handler=1"
timeout 120 "$game" --headless --data-dir "$data" --crash-test --frames 6000 >"$work/crash.log" 2>&1
status=$?
[ "$status" -ge 128 ] || fail "the crash test ended with status $status, not by a signal"
reports=("$data"/crashes/crash-*.txt)
[ ${#reports[@]} -eq 1 ] && [ -f "${reports[0]}" ] || fail "no single report in $data/crashes"
report=${reports[0]}
name=$(basename "$report")
grep -q "signal: 11 SIGSEGV" "$report" || fail "the report does not name the signal"
grep -q "CrashTestFault" "$report" || fail "the report does not name the faulting function"
grep -q "version: " "$report" || fail "the report does not name the version"
timeout 120 "$game" --headless --data-dir "$data" --frames 600 >"$work/next.log" 2>&1 || fail "the next start failed"
grep -q "crash report $name from an earlier run sent" "$work/next.log" || fail "the next start did not log the report"
[ -f "$data/crashes/sent/$name" ] || fail "the report was not moved to crashes/sent"
[ ! -e "$report" ] || fail "the report is still waiting"
echo "crash report check: $name written, logged and sent"
