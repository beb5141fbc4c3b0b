strike_bench(ads_bench SOURCES ads_bench.cpp DEPS kits_ads game_types engine_testing engine_alloc_counter)
