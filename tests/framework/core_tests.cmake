# Tests of the context, events, timer, controllers, audio, drawing and text.
target_sources(framework_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/context_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/present_pacer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/present_pacing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tessellation_test.cpp)
# Tessellation, fonts and text decoding are also tested through their private headers.
target_link_libraries(framework_tests PRIVATE framework::internals)
target_link_libraries(framework_tests PRIVATE Freetype::Freetype)
# The window's icon property is read back, and X errors raised, through Xlib.
target_link_libraries(framework_tests PRIVATE X11::X11)
