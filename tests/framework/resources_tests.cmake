# Tests of configuration, conf.toml, resource locations and the icon. The fixtures
# build archives with libzip; PNGs, valid and hostile, come from the test support.
target_sources(framework_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_fit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_fixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources_test.cpp)
target_link_libraries(framework_tests PRIVATE PkgConfig::LIBZIP)
