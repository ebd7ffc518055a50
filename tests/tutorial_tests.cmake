# The guided first game through the driver.
if(TARGET cb_sim)
    add_executable(tutorial_tests ${CMAKE_CURRENT_LIST_DIR}/tutorial_test.cpp)
    target_include_directories(tutorial_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(tutorial_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(tutorial_tests PRIVATE cb_sim GTest::gtest_main)
    gtest_discover_tests(tutorial_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sanitize TIMEOUT 300)
endif()
