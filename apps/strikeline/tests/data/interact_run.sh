#!/usr/bin/env bash
# The checkpoint test level's interactables (ctx_level over a copy of the content) in two runs on one
# data directory: the first opens the door and uses the console; the level file then lists the
# door, the console and the note in that order, on, on and off. The second starts from that file and
# ends the level; its file lists the same three, all on (the note was read).
#   interact_run.sh STRIKELINE SAVETOOL CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
game=$1 savetool=$2 content=$3 data=$4 work=$5
level="BBEFAF2F 4D7D0849 164E39A4 DF697148.sdf"
who="interaction runs"
. "$data/level_overlay.sh"
overlay_level ctx_level "$data/saves/profile_after_tutorial.json"
run() {
    play_level 120 "$data/$1"
    grep -q "$1 line [0-9]*: interact .* finished" "$work/run.log" || fail "the scripted run $1 did not finish"
}
# The changeable objects of the level file, one "id=state" per line, in file order.
objects() {
    "$savetool" dump "$work/data/$level" | tr -d ' \n' | grep -o '"SceneChangableEnvironment":\[[^]]*\]' |
        grep -o '"ID":"[0-9a-f-]*","State":[a-z]*' | sed 's/"ID":"\([0-9a-f-]*\)","State":\([a-z]*\)/\1=\2/'
}
expect() {
    local got
    got=$(objects | tr '\n' ' ')
    [ "$got" = "$1" ] || fail "after $2 the level file lists [$got], expected [$1]"
}
ids=(6a1f3c2e-8d4b-4e7a-9c51-0b2d7e4f9a10 6a1f3c2e-8d4b-4e7a-9c51-0b2d7e4f9a11 6a1f3c2e-8d4b-4e7a-9c51-0b2d7e4f9a12)

run interact_first.txt
expect "${ids[0]}=true ${ids[1]}=true ${ids[2]}=false " "the first run"
run interact_again.txt
expect "${ids[0]}=true ${ids[1]}=true ${ids[2]}=true " "the second run"
echo "interaction runs: door, console and note saved in order and restored"
