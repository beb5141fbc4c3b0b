# A first-person character holding four weapons for 10,000 frames: frame time and allocations.
strike_bench(rig_bench SOURCES rig_bench.cpp DEPS kits_rig kits_rig_testing engine_types engine_testing engine_alloc_counter)
