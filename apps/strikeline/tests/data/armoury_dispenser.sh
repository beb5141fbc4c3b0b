#!/usr/bin/env bash
# The weapon dispenser of the checkpoint test level (ctx_level over a copy of the content), used by a
# player who carries two weapons.
#   armoury_dispenser.sh STRIKELINE SAVETOOL CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 content=$3 data=$4 work=$5
who="dispenser run"
. "$data/level_overlay.sh"
overlay_level ctx_level "$data/armoury_dispenser_profile.json"
play_level 120 "$data/armoury_dispenser.txt"
grep -q "armoury dispenser finished" "$work/run.log" || fail "the scripted run did not finish"
echo "dispenser run finished"
