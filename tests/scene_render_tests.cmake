# The in-game scene drawn offscreen and checked against its sprites and a reviewed picture.
if(TARGET cb_cairo AND TARGET artgen_palette)
  add_executable(scene_render_tests ${CMAKE_CURRENT_LIST_DIR}/scene_render_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_render_test.cpp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/shots)
  target_link_libraries(scene_render_tests PRIVATE cb_sim cb_cairo artgen_palette GTest::gtest_main)
  target_compile_definitions(scene_render_tests PRIVATE
    CB_TABLE_DIR="${CMAKE_SOURCE_DIR}/assets/tables"
    CB_SPRITE_DIR="${CMAKE_BINARY_DIR}/assets/sprites"
    CB_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference"
    CB_SHOT_DIR="${CMAKE_BINARY_DIR}/shots")
  add_dependencies(scene_render_tests artgen_sprites)
  gtest_discover_tests(scene_render_tests)
endif()

# The window around the game on screens of other shapes.
if(TARGET cb_cairo AND TARGET artgen_sprites)
  add_executable(letterbox_render_tests ${CMAKE_CURRENT_LIST_DIR}/letterbox_render_test.cpp)
  target_link_libraries(letterbox_render_tests PRIVATE cb_sim cb_cairo GTest::gtest_main)
  target_compile_definitions(letterbox_render_tests PRIVATE
    CB_TABLE_DIR="${CMAKE_SOURCE_DIR}/assets/tables"
    CB_SPRITE_DIR="${CMAKE_BINARY_DIR}/assets/sprites")
  add_dependencies(letterbox_render_tests artgen_sprites)
  gtest_discover_tests(letterbox_render_tests)
endif()

# The play screen on phone sizes: pads, item bar, best score, badges, building values.
if(TARGET cb_cairo AND TARGET artgen_sprites)
  add_executable(play_screen_look_tests ${CMAKE_CURRENT_LIST_DIR}/play_screen_look_test.cpp)
  target_link_libraries(play_screen_look_tests PRIVATE cb_sim cb_cairo GTest::gtest_main)
  target_compile_definitions(play_screen_look_tests PRIVATE
    CB_TABLE_DIR="${CMAKE_SOURCE_DIR}/assets/tables"
    CB_SPRITE_DIR="${CMAKE_BINARY_DIR}/assets/sprites")
  add_dependencies(play_screen_look_tests artgen_sprites)
  gtest_discover_tests(play_screen_look_tests)
endif()
