# zvtl_add_fuzzer(NAME SOURCE DEPS...): one fuzz target, tests/SOURCE, with
# its seeds made at build time by make-seeds.py into build/fuzz/seeds/NAME and
# its dictionary fuzz/dictionaries/NAME.dict when there is one.
# - Fuzz build (ZVTL_FUZZ): fuzz_NAME is a libFuzzer program in build/fuzz/bin,
#   run by scripts/fuzz.sh.
# - Other builds: fuzz_NAME takes FuzzReplay.cpp's main, and the ctest
#   FuzzReplay.NAME replays the seeds and fuzz/regressions/NAME.
set(ZVTL_FUZZ_SEEDS ${CMAKE_BINARY_DIR}/fuzz/seeds)
# Every fuzz target and its seeds, and nothing else of the tree.
add_custom_target(zvtl_fuzzers)
function(zvtl_add_fuzzer name source)
  set(target fuzz_${name})
  set(seeds ${ZVTL_FUZZ_SEEDS}/${name})
  add_custom_command(OUTPUT ${seeds}/.made
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make-seeds.py ${name} ${PROJECT_SOURCE_DIR} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}/.made
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make-seeds.py
    COMMENT "Seeds of ${name}")
  add_custom_target(${target}_seeds DEPENDS ${seeds}/.made)
  if(ZVTL_FUZZ)
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
  else()
    add_executable(${target} ${source} fuzz/FuzzReplay.cpp)
    add_test(NAME FuzzReplay.${name}
      COMMAND ${target} ${seeds} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions/${name})
    set_tests_properties(FuzzReplay.${name} PROPERTIES TIMEOUT 300)
  endif()
  zvtl_rapidjson_units(${source})
  add_dependencies(${target} ${target}_seeds)
  add_dependencies(zvtl_fuzzers ${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN} zvtl_warnings)
  target_compile_definitions(${target} PRIVATE ZVTL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

find_package(CURL REQUIRED)

zvtl_add_fuzzer(settings_file platform/SettingsStore_fuzzer.cpp zvtl_ws)
zvtl_add_fuzzer(printer_paths printer/core/WsPathRules_fuzzer.cpp zvtl_printer_core zvtl_ws_transport CURL::libcurl)
zvtl_add_fuzzer(alert_names printer/status/AlertNameMatcher_fuzzer.cpp zvtl_printer_status)
zvtl_add_fuzzer(rest_documents rlx/RlxParser_fuzzer.cpp zvtl_rlx)
zvtl_add_fuzzer(slp_reply iolib/SlpDiscovery_fuzzer.cpp zvtl_iolib)
zvtl_add_fuzzer(wsd_reply iolib/WsdDiscovery_fuzzer.cpp zvtl_iolib)
zvtl_add_fuzzer(ws_document ws/retrieval/WSRetrieval_fuzzer.cpp zvtl_ws)
zvtl_add_fuzzer(ws_poll ws/retrieval/WSRetrievalPoll_fuzzer.cpp zvtl_ws)
zvtl_add_fuzzer(ws_exchange ws/retrieval/WSExchange_fuzzer.cpp zvtl_ws)
zvtl_add_fuzzer(snmp_values legacy/Snmp_fuzzer.cpp zvtl_legacy)
