# Warning flags for our own code; generated and third-party code opts out by
# not linking this target.
add_library(zvtl_warnings INTERFACE)
target_compile_options(zvtl_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(ZVTL_WERROR)
  target_compile_options(zvtl_warnings INTERFACE -Werror)
endif()

# The library's own sources also catch a local that hides a member or a
# parameter, a polymorphic class deleted through a base without a virtual
# destructor, and an override not marked as one. The tests and benchmarks keep
# the base set: GoogleTest's name generators (a parameter named info) and
# fakes of interfaces whose destructors are protected trip these by design.
add_library(zvtl_library_warnings INTERFACE)
target_compile_options(zvtl_library_warnings INTERFACE -Wshadow -Wnon-virtual-dtor -Wsuggest-override)
target_link_libraries(zvtl_library_warnings INTERFACE zvtl_warnings)
# The members and functions marked ZVTL_GUARDED_BY / ZVTL_REQUIRES
# (platform/ThreadAnnotations.h) are checked by clang only.
if(ZVTL_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZVTL_THREAD_SAFETY needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  target_compile_options(zvtl_library_warnings INTERFACE -Wthread-safety)
endif()
# clang's -Wshadow also reports the public enumerators of a class that share a
# name with the model's global ones (IDeviceStatusVrel and DeviceStatusTypes),
# names that are part of the interface; the GCC builds check shadowing.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(zvtl_library_warnings INTERFACE -Wno-shadow)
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
  zvtl_rapidjson_units(${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads PRIVATE zvtl_library_warnings)
  target_compile_definitions(${name} PRIVATE ZVTL_BUILDING_LIBRARY)
endfunction()
