# kx_library(NAME DEPS...): a static library made of every .cpp in the folder NAME;
# the folder is its public include directory.
function(kx_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/kx_empty.cpp)
    if(NOT EXISTS ${sources})
      file(WRITE ${sources} "// Placeholder unit for a folder that has no sources yet.\n")
    endif()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# kx_test_suite(NAME LIBS...): one GoogleTest program of every .cpp in tests/NAME.
function(kx_test_suite name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # The user's data folder is one of the build's, so that no test touches the real home.
    PROPERTIES ENVIRONMENT "KX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
               ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${CMAKE_CURRENT_BINARY_DIR}/xdg-data-home")
endfunction()

# kx_embed_resources(TARGET FUNCTION NAME TYPE FILE [NAME TYPE FILE ...]): links text or binary
# files into TARGET as resources found by (NAME, TYPE). It generates a source defining
# `void FUNCTION()` (FUNCTION may be qualified, "vellumark::RegisterForms") that registers them
# with kx::RegisterResource; the program calls it in its start-up order.
set(KX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KxEmbed.cmake)
function(kx_embed_resources target function)
  list(LENGTH ARGN n)
  math(EXPR rest "${n} % 3")
  if(n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "kx_embed_resources: NAME TYPE FILE triples expected")
  endif()
  set(files)
  set(spec)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR t "${i} + 1")
    math(EXPR f "${i} + 2")
    list(GET ARGN ${i} rname)
    list(GET ARGN ${t} rtype)
    list(GET ARGN ${f} rfile)
    get_filename_component(rfile ${rfile} ABSOLUTE)
    list(APPEND files ${rfile})
    string(APPEND spec "${rname}|${rtype}|${rfile}|")
  endforeach()
  string(MAKE_C_IDENTIFIER ${function} stem)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/kx_resources_${stem}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNCTION=${function} -DSPEC=${spec} -P ${KX_EMBED_SCRIPT}
    DEPENDS ${files} ${KX_EMBED_SCRIPT}
    COMMENT "Linking resources into ${function}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
