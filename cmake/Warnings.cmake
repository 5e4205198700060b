# Warning flags for our own code; generated and third-party code opts out by
# not linking this target.
add_library(zvtl_warnings INTERFACE)
target_compile_options(zvtl_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(ZVTL_WERROR)
  target_compile_options(zvtl_warnings INTERFACE -Werror)
endif()

# zvtl_add_library(NAME DIR): one static library per subsystem folder, made of
# every source file directly in that folder. All of them go into the shared
# object, so each builds with ZVTL_BUILDING_LIBRARY: whichever folder defines
# a member of a public type, that member is exported.
function(zvtl_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder whose code is still to come: an empty library keeps the link
    # lines of the layers above unchanged.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// empty\n")
    set(ARG_SOURCES ${stub})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads PRIVATE zvtl_warnings)
  target_compile_definitions(${name} PRIVATE ZVTL_BUILDING_LIBRARY)
endfunction()
