# Every third-party library comes from a Debian package (scripts/deps.txt, and
# scripts/test-deps.txt for the tests and benchmarks);
# nothing is vendored or downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(Freetype REQUIRED)
# Window icons are decoded by libpng.
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
# The framework records X errors on SDL's display through Xlib.
find_package(X11 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# libzip's own CMake package insists on its command-line tools; pkg-config does not.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

if(TOVRIN_TESTS)
  find_package(GTest REQUIRED)
  # The tests compress the PNGs they forge with zlib.
  find_package(ZLIB REQUIRED)
  include(GoogleTest)
endif()
if(TOVRIN_BENCH)
  find_package(benchmark REQUIRED)
endif()
