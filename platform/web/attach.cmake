# Brings platform/web into a web configure of the whole tree when the
# top-level CMakeLists does not add it itself. build.sh passes this file as
# CMAKE_PROJECT_INCLUDE; the web directory is added once the top level has
# defined cb_engine and cb_game.
if(EMSCRIPTEN AND CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  function(cb_web_attach)
    if(NOT TARGET citybricks_web)
      add_subdirectory(${CMAKE_SOURCE_DIR}/platform/web ${CMAKE_BINARY_DIR}/platform/web)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cb_web_attach)
endif()
