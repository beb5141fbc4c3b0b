#!/usr/bin/env bash
# The weapon dispenser of the checkpoint test level (ctx_level over a copy of the content), used by a
# player who carries two weapons.
#   armoury_dispenser.sh STRIKELINE SAVETOOL CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 content=$3 data=$4 work=$5
rm -rf "$work"
mkdir -p "$work/data"
fail() {
    echo "dispenser run: $*"
    cat "$work/run.log" 2>/dev/null
    exit 1
}
cp -r "$content" "$work/content" && cp -r "$data/ctx_level/." "$work/content/" || fail "copying the content failed"
"$savetool" write "$data/armoury_dispenser_profile.json" "$work/data/AllPlayerData.sdf" >/dev/null || fail "savetool write failed"
"$savetool" write "$data/saves/levels_episode_one.json" "$work/data/LevelsSystem.sdf" >/dev/null || fail "savetool write failed"
timeout 120 "$game" --headless --data-dir "$work/data" --content "$work/content" --script "$data/armoury_dispenser.txt" \
    >"$work/run.log" 2>&1 || fail "the scripted run failed"
grep -q "armoury dispenser finished" "$work/run.log" || fail "the scripted run did not finish"
echo "dispenser run finished"
