# The sound, music and vibration switches, the settings and how-to-play popups.
cb_driver_test(settings_tests ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)

# The game service: achievements, leaderboards and their screens.
cb_driver_test(services_tests ${CMAKE_CURRENT_LIST_DIR}/services_test.cpp)

# The desktop game's crash report, on SDL's dummy video driver.
if(TARGET citybricks AND TARGET citybricks-sim)
    add_executable(services_desktop_tests ${CMAKE_CURRENT_LIST_DIR}/services_desktop_test.cpp)
    target_compile_definitions(services_desktop_tests PRIVATE CB_DESKTOP="$<TARGET_FILE:citybricks>"
        CB_SIM="$<TARGET_FILE:citybricks-sim>")
    target_include_directories(services_desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(services_desktop_tests PRIVATE cb_desktop GTest::gtest_main)
    add_dependencies(services_desktop_tests citybricks citybricks-sim)
    gtest_discover_tests(services_desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
