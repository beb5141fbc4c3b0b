strike_bench(interaction_bench SOURCES interaction_bench.cpp
             DEPS game_interaction game_ui game_core kits_hud engine_core engine_physics engine_render engine_ui
                  engine_testing engine_alloc_counter)
