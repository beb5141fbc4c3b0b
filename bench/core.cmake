strike_bench(core_bench SOURCES core_bench.cpp DEPS engine_testing)
