# Sourced by the scripted runs on a test level: a fresh work folder with a copy of the content, the
# test level laid over it, and a data directory holding a profile and the opened levels.
# The sourcing script sets $game, $work, $content, $data, $savetool and $who (the name its failures go by).
fail() {
    echo "$who: $*"
    cat "$work/run.log" 2>/dev/null
    exit 1
}
#   overlay_level OVERLAY_DIR(under $data) PROFILE_JSON
overlay_level() {
    rm -rf "$work"
    mkdir -p "$work/data"
    cp -r "$content" "$work/content" && cp -r "$data/$1/." "$work/content/" || fail "copying the content failed"
    "$savetool" write "$2" "$work/data/AllPlayerData.sdf" >/dev/null || fail "savetool write failed"
    "$savetool" write "$data/saves/levels_episode_one.json" "$work/data/LevelsSystem.sdf" >/dev/null ||
        fail "savetool write failed"
}
#   play_level SECONDS SCRIPT: the game headless on the work folder's data and content, its log in
#   $work/run.log; a run that fails or outlasts SECONDS fails the test.
play_level() {
    timeout "$1" "$game" --headless --data-dir "$work/data" --content "$work/content" --script "$2" >"$work/run.log" 2>&1 ||
        fail "the scripted run $2 failed"
}
