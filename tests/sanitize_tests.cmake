# Under the sanitizers, the driver boots the game and draws a frame to a PNG:
# the whole path through fonts and pictures, with the leak checker on.
# Included from tests/CMakeLists.txt.

if(CB_SANITIZE AND TARGET citybricks-sim)
    set(CB_LSAN_OPTIONS "suppressions=${CMAKE_SOURCE_DIR}/tools/sanitize/lsan.supp:print_suppressions=0")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/sanitized_shot.script "boot\nshot ${CMAKE_CURRENT_BINARY_DIR}/sanitized_shot.png\n")
    add_test(NAME sanitized_shot
        COMMAND citybricks-sim ${CMAKE_CURRENT_BINARY_DIR}/sanitized_shot.script)
    set_tests_properties(sanitized_shot PROPERTIES
        LABELS sanitize
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=${CB_LSAN_OPTIONS}"
        TIMEOUT 300)
endif()
