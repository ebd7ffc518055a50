# popup_bench: frames with popups open, and opening and closing one.
# Included from bench/CMakeLists.txt; needs cb_sim, cb_cairo and Google Benchmark.
if(TARGET cb_sim AND TARGET cb_cairo AND TARGET benchmark::benchmark)
    add_executable(popup_bench ${CMAKE_CURRENT_LIST_DIR}/popup_bench.cpp)
    target_include_directories(popup_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(popup_bench PRIVATE
        CB_BENCH_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables"
        CB_BENCH_SPRITE_DIR="${CMAKE_BINARY_DIR}/assets/sprites")
    target_link_libraries(popup_bench PRIVATE cb_sim cb_cairo benchmark::benchmark)
    if(TARGET artgen_sprites)
        add_dependencies(popup_bench artgen_sprites)
    endif()
endif()
