# Tests of the game's rules: boards, timing, long seeded games, bad input, the
# queue, the score and the saved game, and games killed at random frames.
# Included from tests/CMakeLists.txt; needs cb_sim and GTest::gtest_main.

if(TARGET cb_sim)
    add_executable(game_tests
        ${CMAKE_CURRENT_LIST_DIR}/game_rules_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_timing_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_soak_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_input_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_queue_score_save_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_crash_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_store_fault_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_items_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_bounds_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_result_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_pool_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_popup_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_rewards_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/menu_start_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_progress_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_progression_popups_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_stored_text_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_combo_text_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/game_preload_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/boot_test.cpp)
    target_include_directories(game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR}/fixtures)
    target_compile_definitions(game_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(game_tests PRIVATE cb_sim GTest::gtest_main)
    # Every file above starts from the fixture: it and GoogleTest are parsed once.
    target_precompile_headers(game_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fixtures/game_fixture.h)
    gtest_discover_tests(game_tests
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS sanitize TIMEOUT 900)
endif()
