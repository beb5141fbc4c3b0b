strike_bench(waves_bench SOURCES waves_bench.cpp
  DEPS game_enemies game_services game_core kits_npc engine_core engine_physics engine_testing engine_alloc_counter)
