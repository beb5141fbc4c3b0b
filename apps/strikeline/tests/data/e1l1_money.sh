#!/usr/bin/env bash
# Episode 1 level 1 played through its fight with the money on the way (e1l1_money.txt), from the
# default-weapons profile: four bags of 250, the supply box's 750 and the level payment doubled by a
# rewarded video must each reach the profile exactly once, read back with savetool after the run.
#   e1l1_money.sh STRIKELINE SAVETOOL DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 data=$3 work=$4
fail() {
    echo "e1l1 money: $*"
    cat "$work/run.log" 2>/dev/null
    exit 1
}
rm -rf "$work"
mkdir -p "$work/data"
"$savetool" write "$data/saves/levels_episode_one.json" "$work/data/LevelsSystem.sdf" >/dev/null &&
    "$savetool" write "$data/saves/profile_default_weapons.json" "$work/data/AllPlayerData.sdf" >/dev/null ||
    fail "savetool write failed"
. "$data/money_checks.sh"

start=$(money)
[ -n "$start" ] || fail "the profile holds no money before the run"
# Rewarded videos fill, interstitials never do: the interstitial timer cannot stop game time mid-fight.
timeout 280 "$game" --headless --seed 7 --ads rewarded --data-dir "$work/data" --script "$data/e1l1_money.txt" \
    >"$work/run.log" 2>&1 || fail "the scripted run failed"
grep -q "line [0-9]*: e1l1 money finished" "$work/run.log" || fail "the scripted run did not finish"
# The fight outlasts the interstitial timer: its request was refused at once, never shown.
grep -q "analytics event: InterstitialNotReady" "$work/run.log" || fail "no interstitial was asked for"
doubled_level1_payment
expected=$((start + 4 * 250 + 750 + paid))
[ "$(money)" = "$expected" ] ||
    fail "the profile holds $(money) money, expected $expected ($start + bags 1000 + box 750 + $paid)"
echo "e1l1 money: $start + bags 1000 + box 750 + payment $paid (doubled) = $expected, paid once"
