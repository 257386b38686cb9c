# mavelin_subsystem(<name> [DEPS <targets>...])
#
# One library per subsystem folder. Its sources are the .cpp/.c files directly
# in the folder (tests live elsewhere), its public headers the folder itself and
# its include/ subfolder. A folder without sources yet becomes an interface
# library so the dependency graph already holds.
function(mavelin_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC
      ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE
      ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mavelin_tests(<subsystem> [LIBS <targets>...])
#
# Test files in tests/<subsystem>/ are grouped by their ending:
#   *_test.cpp      label "unit"
#   *_guitest.cpp   label "gui"  (needs an X display; the test command runs under Xvfb)
#   *_e2etest.cpp   label "e2e"  (real child tools)
# Each group becomes one GoogleTest executable whose cases are listed when the
# tests run, so every case is its own CTest test.
function(mavelin_tests subsystem)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  foreach(kind unit gui e2e)
    if(kind STREQUAL "unit")
      set(pattern "*_test.cpp")
      set(support mavelin_test_support mavelin_test_main)
    elseif(kind STREQUAL "gui")
      set(pattern "*_guitest.cpp")
      set(support mavelin_test_support mavelin_gui_test_main)
    else()
      set(pattern "*_e2etest.cpp")
      set(support mavelin_test_support mavelin_gui_test_main)
    endif()
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(files)
      set(exe ${subsystem}_${kind}_tests)
      add_executable(${exe} ${files})
      target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${support})
      if(kind STREQUAL "unit")
        add_dependencies(unit_tests ${exe})
      endif()
      gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${kind} TIMEOUT 600)
    endif()
  endforeach()
endfunction()
