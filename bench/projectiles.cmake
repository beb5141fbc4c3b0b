# A rifle magazine of pooled bullets in flight into a wall, over and over, and a firefight's load
# (300 bullets in flight, 100 impacts a second, 20 enemies): allocations after warm-up, cost per step.
strike_bench(projectiles_bench SOURCES projectiles_bench.cpp
  DEPS game_player game_core kits_npc kits_rig engine_core engine_physics engine_testing engine_alloc_counter)
