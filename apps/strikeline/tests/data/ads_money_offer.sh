#!/usr/bin/env bash
# A money offer played through a script; the profile's money afterwards must be the expected amount.
#   ads_money_offer.sh STRIKELINE SAVETOOL SAVES_DIR SCRIPT WORK_DIR EXPECTED_MONEY
set -u
game=$1 savetool=$2 saves=$3 script=$4 work=$5 expected=$6
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "money offer check: $*"
    cat "$work/run.log" 2>/dev/null
    exit 1
}
"$savetool" write "$saves/profile_after_tutorial.json" "$work/AllPlayerData.sdf" >/dev/null || fail "savetool write failed"
"$savetool" write "$saves/levels_episode_one.json" "$work/LevelsSystem.sdf" >/dev/null || fail "savetool write failed"
timeout 120 "$game" --headless --data-dir "$work" --script "$script" >"$work/run.log" 2>&1 || fail "the scripted run failed"
money=$("$savetool" dump "$work/AllPlayerData.sdf" | grep -o '"Money": [0-9-]*' | grep -o '[0-9-]*$')
[ "$money" = "$expected" ] || fail "the profile holds $money money, expected $expected"
echo "money offer check: $money money, as expected"
