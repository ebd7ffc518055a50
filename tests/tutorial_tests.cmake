# The guided first game through the driver.
cb_driver_test(tutorial_tests ${CMAKE_CURRENT_LIST_DIR}/tutorial_test.cpp)
