#!/usr/bin/env bash
# The checkpoint test level (ctx_level over a copy of the content) in three runs on one data
# directory: first start to checkpoint 0, a continued start to the level's end, a start of the
# completed level and its replay. The level file and the opened levels are read back with savetool.
#   ctx_checkpoints.sh STRIKELINE SAVETOOL CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 content=$3 data=$4 work=$5
level="BBEFAF2F 4D7D0849 164E39A4 DF697148.sdf"
who="checkpoint runs"
. "$data/level_overlay.sh"
overlay_level ctx_level "$data/saves/profile_after_tutorial.json"
run() {
    play_level 120 "$data/$1"
    grep -q "$1 line [0-9]*: ctx .* finished" "$work/run.log" || fail "the scripted run $1 did not finish"
}
field() { "$savetool" dump "$work/data/$1" | tr -d ' \n' | grep -o "\"$2\":[a-z0-9-]*" | head -1 | cut -d: -f2; }

run ctx_first.txt
[ "$(field "$level" DestinationPoint)" = 1 ] || fail "after checkpoint 0 the level file holds DestinationPoint $(field "$level" DestinationPoint), expected 1"
[ "$(field "$level" IsEnded)" = false ] || fail "the level is marked completed after checkpoint 0"

run ctx_resume.txt
[ "$(field "$level" DestinationPoint)" = 3 ] || fail "after the last checkpoint the level file holds DestinationPoint $(field "$level" DestinationPoint), expected 3"
[ "$(field "$level" IsEnded)" = true ] || fail "the completed level is not marked completed"
opened=$("$savetool" dump "$work/data/LevelsSystem.sdf" | tr -d ' \n' | grep -o '},[0-9]*\]' | head -1 | tr -dc 0-9)
[ "$opened" = 2 ] || fail "LevelsSystem opens level $opened of episode 1, expected 2"

run ctx_replay.txt
# The replay deleted the file; the fresh start wrote it anew at checkpoint 0.
[ "$(field "$level" DestinationPoint)" = 1 ] || fail "after the replay the level file holds DestinationPoint $(field "$level" DestinationPoint), expected 1"
[ "$(field "$level" IsEnded)" = false ] || fail "the replayed level kept its completion"
echo "checkpoint runs: first start, resume to the end, replay as expected"
