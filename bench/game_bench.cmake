# Benchmarks of the game running headless: game time played per wall second
# by the soak player, and the cost of one busy frame.
# Included from bench/CMakeLists.txt; needs cb_sim and benchmark::benchmark.

if(TARGET cb_sim AND TARGET benchmark::benchmark)
    add_executable(game_bench ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp)
    target_include_directories(game_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(game_bench PRIVATE
        CB_BENCH_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(game_bench PRIVATE cb_sim benchmark::benchmark)
endif()
