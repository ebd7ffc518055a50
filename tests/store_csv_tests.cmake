# Tests of the table reader and the SQLite preferences store.
# Included from tests/CMakeLists.txt; needs cb_engine, cb_game, cb_store and
# GTest::gtest_main.

add_executable(csvreader_test ${CMAKE_CURRENT_LIST_DIR}/csvreader_test.cpp)
target_include_directories(csvreader_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(csvreader_test PRIVATE
    CB_TABLES_DIR="${CMAKE_CURRENT_LIST_DIR}/../assets/tables")
target_link_libraries(csvreader_test PRIVATE cb_game cb_engine GTest::gtest_main)
add_test(NAME csvreader_test COMMAND csvreader_test)

# The store is desktop only, and its crash test forks.
if(NOT EMSCRIPTEN)
    add_executable(sqlite_store_test ${CMAKE_CURRENT_LIST_DIR}/sqlite_store_test.cpp)
    target_include_directories(sqlite_store_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(sqlite_store_test PRIVATE cb_store cb_engine GTest::gtest_main)
    add_test(NAME sqlite_store_test COMMAND sqlite_store_test)
endif()

# The language table and the label fonts.
add_executable(language_test ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp)
target_include_directories(language_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_definitions(language_test PRIVATE CB_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/..")
target_link_libraries(language_test PRIVATE cb_game cb_engine GTest::gtest_main)
add_test(NAME language_test COMMAND language_test)
set_tests_properties(language_test PROPERTIES LABELS sanitize)

# The driver says once that a language it was given is none of the game's.
if(TARGET citybricks-sim)
    add_test(NAME driver_unknown_language_warns_once
             COMMAND sh -c "printf 'boot\\nboot\\nprint score\\n' | \"$<TARGET_FILE:citybricks-sim>\" --lang Klingon 2>&1 | grep -c 'Klingon. is not one of the game' | grep -qx 1")
endif()
