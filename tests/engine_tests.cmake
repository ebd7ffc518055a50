# Tests of the engine: tweens, frame timing, hits, preferences and chance.
# Included from tests/CMakeLists.txt; needs cb_engine and GTest::gtest_main.

add_executable(engine_tests
    ${CMAKE_CURRENT_LIST_DIR}/engine_tween_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_time_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_hits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_prefs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_random_test.cpp)
target_include_directories(engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(engine_tests PRIVATE cb_engine GTest::gtest_main)
# Labelled for the sanitizer pass of ./test (ctest -L sanitize) as well.
gtest_discover_tests(engine_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sanitize)
