#!/usr/bin/env bash
# The door's outline and its button's label in a window: the picture of a first start of the
# checkpoint test level (ctx_level over a copy of the content) must show the outline's colour.
#   interact_screenshots.sh XVFB_RUN STRIKELINE SAVETOOL PNG_CHECK CONTENT_DIR DATA_DIR(tests/data) WORK_DIR
set -u
xvfb=$1 game=$2 savetool=$3 check=$4 content=$5 data=$6 work=$7
who="interaction screenshots"
. "$data/level_overlay.sh"
overlay_level ctx_level "$data/saves/profile_after_tutorial.json"
(cd "$work" && timeout 120 "$xvfb" -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data" --content "$work/content" \
    --script "$data/interact_screenshots.txt" >"$work/run.log" 2>&1) || fail "the windowed run failed"
grep -q "line [0-9]*: interact screenshots finished" "$work/run.log" || fail "the windowed run did not finish"
# The outline's colour (#FFC83C, unlit) around the door, and the button's label colour.
"$check" "$work/interact-door.png" 1280 720 200 FFC83C 3000 || fail "the door's outline is missing"
"$check" "$work/interact-door.png" 1280 720 200 FFD166 100 || fail "the button's label is missing"
