strike_bench(hud_bench SOURCES hud_bench.cpp DEPS kits_hud engine_core engine_ui engine_render engine_testing
             engine_alloc_counter)
