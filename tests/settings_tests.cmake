# The sound, music and vibration switches, the settings and how-to-play popups.
if(TARGET cb_sim)
    add_executable(settings_tests ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)
    target_include_directories(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(settings_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(settings_tests PRIVATE cb_sim GTest::gtest_main)
    gtest_discover_tests(settings_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sanitize TIMEOUT 300)
endif()

# The game service: achievements, leaderboards and their screens.
if(TARGET cb_sim)
    add_executable(services_tests ${CMAKE_CURRENT_LIST_DIR}/services_test.cpp)
    target_include_directories(services_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(services_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(services_tests PRIVATE cb_sim GTest::gtest_main)
    gtest_discover_tests(services_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sanitize TIMEOUT 300)
endif()
