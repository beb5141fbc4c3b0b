strike_bench(ui_bench SOURCES ui_bench.cpp DEPS engine_ui engine_input engine_render engine_render_ui engine_testing
             engine_alloc_counter)
