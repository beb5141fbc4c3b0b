#!/usr/bin/env bash
# Two games on one data directory: the first holds it through a long script, the second must exit 1
# naming the directory, and once the first is gone a third plays again.
#   SecondInstance.sh STRIKELINE WORK_DIR
set -u
game=$1
work=$2
data=$work/data
rm -rf "$work"
mkdir -p "$data"
printf 'log holding the data directory\nframes 100000000\n' >"$work/hold.txt"

"$game" --headless --demo --data-dir "$data" --script "$work/hold.txt" >"$work/first.log" 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null; wait "$first" 2>/dev/null' EXIT
fail() {
    echo "second instance check: $*"
    for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done
    exit 1
}

# The first game has the lock once its script runs.
for _ in $(seq 600); do
    grep -q "holding the data directory" "$work/first.log" && break
    kill -0 "$first" 2>/dev/null || fail "the first game ended early"
    sleep 0.05
done
grep -q "holding the data directory" "$work/first.log" || fail "the first game never started its script"

timeout 60 "$game" --headless --demo --data-dir "$data" --frames 1 >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "the second game exited $status, expected 1"
grep -qF "the game is already running with the data directory $data" "$work/second.log" ||
    fail "the second game did not say the data directory is in use"
kill -0 "$first" 2>/dev/null || fail "the first game ended before the second was refused"

kill "$first"
wait "$first" 2>/dev/null
trap - EXIT
timeout 60 "$game" --headless --demo --data-dir "$data" --frames 1 >"$work/third.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the game after the first one ended exited $status, expected 0"
echo "second instance refused: $(cat "$work/second.log")"
