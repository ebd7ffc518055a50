# render_bench: the Cairo renderer over a busy synthetic frame.
# Included from bench/CMakeLists.txt; needs cb_cairo and Google Benchmark.
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE cb_cairo cb_engine benchmark::benchmark)
