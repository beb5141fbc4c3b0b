# Sourced by the money runs: reading the profile's money back and the doubled level payment of the run's
# log. The sourcing script sets $savetool, $work and a fail function.
money() { "$savetool" dump "$work/data/AllPlayerData.sdf" | grep -o '"Money": [0-9-]*' | grep -o '[0-9-]*$'; }
# Sets $paid: the one level payment of $work/run.log, doubled, of a level 1 (1000..1999 before doubling).
doubled_level1_payment() {
    local payments base
    payments=$(grep -c "level payment paid:" "$work/run.log")
    [ "$payments" = 1 ] || fail "the level payment was paid $payments times"
    paid=$(grep -o "level payment paid: [0-9]*" "$work/run.log" | grep -o '[0-9]*$')
    base=$((paid / 2))
    { [ $((base * 2)) = "$paid" ] && [ "$base" -ge 1000 ] && [ "$base" -lt 2000 ]; } ||
        fail "the doubled payment of level 1 was $paid"
}
