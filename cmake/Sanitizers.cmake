# Sanitizer builds: AddressSanitizer and UndefinedBehaviorSanitizer on every target,
# and the runtimes' options and leak suppressions (sanitizer_defaults.cpp) linked
# into every executable, so each program runs the same by hand as under ctest.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

add_library(tovrin_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)

# Links the defaults into every executable defined in `dir` and below it. Call it
# once, after every subdirectory has been added.
function(tovrin_link_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE tovrin_sanitizer_defaults)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tovrin_link_sanitizer_defaults(${subdir})
  endforeach()
endfunction()
