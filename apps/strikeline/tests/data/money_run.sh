#!/usr/bin/env bash
# MoneyTest (money_level over a copy of the content): bags, the supply box and the doubled level
# payment in one run, then a second start on the same data. The payment must reach the profile
# exactly once: the profile's money is read back with savetool after each run.
#   money_run.sh STRIKELINE SAVETOOL CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 content=$3 data=$4 work=$5
who="money run"
. "$data/level_overlay.sh"
overlay_level money_level "$data/saves/profile_after_tutorial.json"
. "$data/money_checks.sh"
run() {
    play_level 180 "$1"
    grep -q "line [0-9]*: $2 finished" "$work/run.log" || fail "the scripted run $1 did not finish"
}

start=$(money)
run "$data/money_run.txt" "money run"
doubled_level1_payment
# Three bags of 250 and the box's 750.
expected=$((start + 3 * 250 + 750 + paid))
[ "$(money)" = "$expected" ] || fail "the profile holds $(money) money, expected $expected ($start + 750 + 750 + $paid)"

sed "s/TOTAL/${expected}\$/" "$data/money_again.txt" >"$work/again.txt"
run "$work/again.txt" "money again"
grep -q "level payment paid:" "$work/run.log" && fail "the second start paid a level payment"
[ "$(money)" = "$expected" ] || fail "after the second start the profile holds $(money) money, expected $expected"
echo "money run: $start + bags 750 + box 750 + payment $paid (doubled) = $expected, paid once"
