# Tests of the driver's commands, output formats and refusals, and of the
# read model and input path every front end goes through.
cb_driver_test(driver_tests ${CMAKE_CURRENT_LIST_DIR}/driver_test.cpp)

# The desktop game in a window under Xvfb, played through the window system.
# Its display numbers start away from xvfb-run's usual one, so it does not
# race another test's server for the same number.
find_program(CB_XVFB_RUN_FOR_DESKTOP xvfb-run)
find_program(CB_XDOTOOL xdotool)
if(TARGET citybricks AND TARGET cb_sim AND CB_XVFB_RUN_FOR_DESKTOP AND CB_XDOTOOL)
    find_package(SQLite3 REQUIRED)
    add_executable(desktop_tests ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp)
    target_include_directories(desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_compile_definitions(desktop_tests PRIVATE
        CB_TEST_TABLE_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables"
        CB_DESKTOP="$<TARGET_FILE:citybricks>")
    target_link_libraries(desktop_tests PRIVATE cb_sim SQLite::SQLite3 GTest::gtest_main)
    add_dependencies(desktop_tests citybricks)
    add_test(NAME desktop_keyboard_and_mouse
        COMMAND ${CB_XVFB_RUN_FOR_DESKTOP} -a -n 131 -s "-screen 0 640x800x24" $<TARGET_FILE:desktop_tests>)
    set_tests_properties(desktop_keyboard_and_mouse PROPERTIES TIMEOUT 120)
endif()
