# Tests of the driver's commands, output formats and refusals, and of the
# read model and input path every front end goes through.
if(TARGET cb_sim)
    add_executable(driver_tests ${CMAKE_CURRENT_LIST_DIR}/driver_test.cpp)
    target_include_directories(driver_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(driver_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
    target_link_libraries(driver_tests PRIVATE cb_sim GTest::gtest_main)
    gtest_discover_tests(driver_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sanitize TIMEOUT 300)
endif()
