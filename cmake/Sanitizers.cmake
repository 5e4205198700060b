# Sanitizer flags apply to everything built in the tree (library, tests,
# benchmarks), so that instrumented and uninstrumented code never mix.
if(ZVTL_FUZZ)
  # Everything is instrumented for coverage and checked by ASan and UBSan; the
  # fuzz targets alone link libFuzzer's main (zvtl_add_fuzzer).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_C_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZVTL_FUZZ needs clang (CMAKE_C_COMPILER=clang CMAKE_CXX_COMPILER=clang++)")
  endif()
  if(NOT ZVTL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ZVTL_FUZZ brings its own sanitizers: leave ZVTL_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ZVTL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ZVTL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZVTL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZVTL_SANITIZE must be empty, 'address' or 'thread'")
endif()

# zvtl_rapidjson_units(SOURCES...): in the fuzz build, the units that include
# RapidJSON (directly or through the REST headers that hold its values) skip
# UBSan's pointer-overflow check. RapidJSON 1.1.0's internal stack adds a zero offset
# to a null pointer for an empty array, a known report of the header.
function(zvtl_rapidjson_units)
  if(NOT ZVTL_FUZZ)
    return()
  endif()
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    file(STRINGS ${path} hits
         REGEX "#include [<\"](rapidjson/|rlx/Rlx(Parser|Retrieval|InkRetrieval|PrintheadsRetrieval|InputDevicesRetrieval)\\.h)")
    if(hits)
      set_property(SOURCE ${path} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
    endif()
  endforeach()
endfunction()
