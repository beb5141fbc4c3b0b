# The player template (character, movement, camera look, rifle and pistol) with the desktop HUD's
# counts, firing, reloading, walking and looking for 10,000 frames: frame time and allocations.
strike_bench(character_bench SOURCES character_bench.cpp
             DEPS game_types game_player game_core kits_rig engine_types engine_physics engine_ui engine_testing
                  engine_alloc_counter)
