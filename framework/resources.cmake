# Sources of configuration, conf.toml, resource locations and the window icon.
target_sources(tovrin_framework PRIVATE
  src/config.cpp
  src/icon.cpp
  src/icon_fit.cpp
  src/png_decode.cpp
  src/regular_file.cpp
  src/resource_path.cpp
  src/resources.cpp
  src/zip_archive.cpp)
