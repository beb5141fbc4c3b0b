strike_bench(ui_bench SOURCES ui_bench.cpp DEPS engine_ui engine_input engine_testing)
