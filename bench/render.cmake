# A frame of the demo room in the headless host and in the desktop window (run the latter under
# xvfb-run where there is no display), and the frame building both share.
strike_bench(render_bench SOURCES render_bench.cpp DEPS strikeline_app engine_alloc_counter)
