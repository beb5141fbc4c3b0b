# A rifle magazine of pooled bullets in flight into a wall, over and over: allocations after warm-up.
strike_bench(projectiles_bench SOURCES projectiles_bench.cpp
  DEPS game_player game_core engine_core engine_physics engine_testing engine_alloc_counter)
