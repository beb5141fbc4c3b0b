strike_bench(rewards_bench SOURCES rewards_bench.cpp
             DEPS game_rewards game_services game_shop game_core engine_core engine_ui engine_testing engine_alloc_counter)
