# Gives the tests of `target` the sanitizers' settings. Tests found at test
# time take no list-valued property through gtest_discover_tests, so a script
# that ctest reads after the discovery adds them.
function(vumo_add_sanitizer_environment target)
  if(NOT VUMO_SANITIZER_TEST_ENVIRONMENT)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_sanitizer_environment.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${VUMO_SANITIZER_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
