# Sanitizer flags apply to everything built in the tree (library, tests,
# benchmarks), so that instrumented and uninstrumented code never mix.
if(ZVTL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ZVTL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZVTL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZVTL_SANITIZE must be empty, 'address' or 'thread'")
endif()
