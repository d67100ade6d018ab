# Tests of configuration, conf.toml, resource locations and the icon. The fixtures
# build archives with libzip and PNGs with stb_image_write, and forge hostile PNGs
# byte by byte.
target_sources(framework_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_fixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources_test.cpp)
target_link_libraries(framework_tests PRIVATE PkgConfig::LIBZIP)
