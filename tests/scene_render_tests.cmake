# Test programs that draw the in-game scene offscreen with the game's sprites.
#   cb_scene_render_test(NAME SOURCES ... [LIBS ...] [DEFINES ...])
function(cb_scene_render_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE cb_sim cb_cairo ${ARG_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CB_TABLE_DIR="${CMAKE_SOURCE_DIR}/assets/tables"
    CB_SPRITE_DIR="${CMAKE_BINARY_DIR}/assets/sprites"
    ${ARG_DEFINES})
  add_dependencies(${name} artgen_sprites)
  gtest_discover_tests(${name})
endfunction()

if(TARGET cb_cairo AND TARGET artgen_sprites)
  # The scene and its popups checked against their sprites and reviewed pictures.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/shots)
  cb_scene_render_test(scene_render_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_render_test.cpp ${CMAKE_CURRENT_LIST_DIR}/popup_render_test.cpp
    LIBS artgen_palette
    DEFINES CB_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference" CB_SHOT_DIR="${CMAKE_BINARY_DIR}/shots")
  # The window around the game on screens of other shapes.
  cb_scene_render_test(letterbox_render_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/letterbox_render_test.cpp)
  # The play screen on phone sizes: pads, item bar, best score, badges, building values.
  cb_scene_render_test(play_screen_look_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/play_screen_look_test.cpp)
  # Where the lines of texts break in each language.
  cb_scene_render_test(text_wrap_render_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_wrap_render_test.cpp)
  # The logo scenes: picture and labels apart and on screen at every window size.
  cb_scene_render_test(boot_logo_render_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/boot_logo_render_test.cpp
    DEFINES CB_SHOT_DIR="${CMAKE_BINARY_DIR}/shots")
endif()
