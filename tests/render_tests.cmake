# Tests of the Cairo renderer and of the desktop front end.
# Included from tests/CMakeLists.txt; needs cb_cairo (desktop builds) and
# GTest; the program tests need citybricks and, for the shot, xvfb-run.
# Run as a script (cmake -DCB_CHECK=... -P) this file is also the checker
# of those program tests.

if(CB_CHECK)
    # --- script mode: run citybricks and judge the outcome ---------------
    if(CB_CHECK STREQUAL "no-display")
        # With no display the game says so and fails, and does not crash:
        # with the X11 driver asked for, and with SDL left to pick one (it
        # then falls back to a driver that shows nothing, which must not
        # count as a display).
        foreach(driver "SDL_VIDEODRIVER=x11" "--unset=SDL_VIDEODRIVER")
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${driver}
                        ${CB_PROGRAM} --frames 1 --data ${CB_WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 30)
            if(NOT rc EQUAL 1)
                message(FATAL_ERROR "${driver}: exit status ${rc}, wanted 1\n${err}")
            endif()
            if(NOT err MATCHES "citybricks: no display available \\(SDL: ")
                message(FATAL_ERROR "${driver}: unexpected message:\n${err}")
            endif()
        endforeach()
    elseif(CB_CHECK STREQUAL "shot")
        # Under a virtual display: the first in-game frame, written at the window size,
        # on the device of a player who has agreed to the notice of the first start.
        file(REMOVE_RECURSE ${CB_WORK})
        file(WRITE ${CB_WORK}/agreed.txt "pref set NOTICE_POPUP_KEY int 1\n")
        execute_process(COMMAND ${CB_SIM} --data ${CB_WORK}/data ${CB_WORK}/agreed.txt
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "presetting the store: exit status ${rc}\n${out}${err}")
        endif()
        execute_process(
            COMMAND ${CB_XVFB_RUN} -a -s "-screen 0 1080x1920x24"
                    ${CB_PROGRAM} --window 270x480 --seed 5 --data ${CB_WORK}/data --shot ${CB_WORK}/shot.png
            RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "exit status ${rc}\n${err}")
        endif()
        file(READ ${CB_WORK}/shot.png header LIMIT 24 HEX)
        # PNG signature, then the IHDR chunk: width and height, big endian.
        string(SUBSTRING "${header}" 0 16 signature)
        string(SUBSTRING "${header}" 32 16 size)
        if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "0000010e000001e0")
            message(FATAL_ERROR "not a 270x480 PNG: ${header}")
        endif()
        # A picture of the board compresses to tens of kilobytes, a blank one to almost nothing.
        file(SIZE ${CB_WORK}/shot.png bytes)
        if(bytes LESS 8000)
            message(FATAL_ERROR "the shot looks blank (${bytes} bytes)")
        endif()
        if(NOT EXISTS ${CB_WORK}/data/prefs.db)
            message(FATAL_ERROR "no saved game in ${CB_WORK}/data")
        endif()
    else()
        message(FATAL_ERROR "unknown check ${CB_CHECK}")
    endif()
    return()
endif()

# The desktop front end's command line holds no SDL: built
# in here from source, so these tests run in builds without the game too.
add_executable(render_tests ${CMAKE_CURRENT_LIST_DIR}/render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_platform_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/sdl/DesktopOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/sdl/LinkOpener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/sdl/StartProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/sdl/WindowIcon.cpp)
target_include_directories(render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(render_tests PRIVATE cb_cairo cb_engine GTest::gtest_main)
# Reviewed pictures for CompareToReference (CB_UPDATE_REFERENCE=1 rewrites them).
target_compile_definitions(render_tests PRIVATE CB_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
gtest_discover_tests(render_tests)

# White sprites' colour through their coverage, against Cairo's own pixels.
add_executable(coverage_render_tests ${CMAKE_CURRENT_LIST_DIR}/coverage_render_test.cpp)
target_include_directories(coverage_render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(coverage_render_tests PRIVATE cb_cairo cb_engine GTest::gtest_main)
gtest_discover_tests(coverage_render_tests)

if(TARGET citybricks)
    add_test(NAME citybricks_without_display
        COMMAND ${CMAKE_COMMAND} -DCB_CHECK=no-display -DCB_PROGRAM=$<TARGET_FILE:citybricks>
                -DCB_WORK=${CMAKE_CURRENT_BINARY_DIR}/citybricks_without_display -P ${CMAKE_CURRENT_LIST_FILE})
    find_program(CB_XVFB_RUN xvfb-run)
    if(CB_XVFB_RUN AND TARGET citybricks-sim)
        add_test(NAME citybricks_shot
            COMMAND ${CMAKE_COMMAND} -DCB_CHECK=shot -DCB_PROGRAM=$<TARGET_FILE:citybricks>
                    -DCB_SIM=$<TARGET_FILE:citybricks-sim>
                    -DCB_XVFB_RUN=${CB_XVFB_RUN} -DCB_WORK=${CMAKE_CURRENT_BINARY_DIR}/citybricks_shot
                    -P ${CMAKE_CURRENT_LIST_FILE})
        set_tests_properties(citybricks_shot PROPERTIES TIMEOUT 150)
    endif()
endif()

# Sprites refused by their header's size or by a name that leaves the folder.
if(TARGET cb_cairo AND NOT CB_CHECK)
    add_executable(asset_bounds_test ${CMAKE_CURRENT_LIST_DIR}/asset_bounds_test.cpp)
    target_include_directories(asset_bounds_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(asset_bounds_test PRIVATE cb_cairo cb_engine GTest::gtest_main)
    gtest_discover_tests(asset_bounds_test)
endif()
