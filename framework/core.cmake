# Sources of the context, window, events, timer, controllers, audio, drawing and text.
target_sources(tovrin_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/event_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/frame_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gamepads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gl_driver_pin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gl_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/glyph_atlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/present_pacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/tessellation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/utf8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/x_errors.cpp)

# The default font goes into the library itself, so the game needs no font file at
# run time. It comes from the fonts-dejavu-core package.
find_file(TOVRIN_DEFAULT_FONT DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu
  DOC "The TrueType file embedded as the framework's default font"
  REQUIRED)
set(default_font_source ${CMAKE_CURRENT_BINARY_DIR}/default_font_data.cpp)
add_custom_command(
  OUTPUT ${default_font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${TOVRIN_DEFAULT_FONT} -DOUTPUT=${default_font_source}
          -DFUNCTION=default_font_data -P ${CMAKE_CURRENT_LIST_DIR}/cmake/embed_file.cmake
  DEPENDS ${TOVRIN_DEFAULT_FONT} ${CMAKE_CURRENT_LIST_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the default font"
  VERBATIM)
target_sources(tovrin_framework PRIVATE ${default_font_source})
# The font's licence travels with every program that carries it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/fonts/LICENSE-DejaVu.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The generated source includes nothing of ours, but the hand-written ones include
# their private headers by plain name.
target_include_directories(tovrin_framework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
# dlopen, for pinning the OpenGL driver in sanitizer builds.
target_link_libraries(tovrin_framework PRIVATE ${CMAKE_DL_LIBS})
# Xlib, to catch the X errors of SDL's display that Xlib would otherwise end the
# program for.
target_link_libraries(tovrin_framework PRIVATE X11::X11)
