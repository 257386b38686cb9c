# mavelin_subsystem(<name> [DEPS <targets>...])
#
# One library per subsystem folder. Its sources are the .cpp/.c files anywhere below the
# folder, component subfolders included (tests live elsewhere); its public headers are
# the folder and every subfolder, so a header is included by its bare name wherever it
# lives. Both are found again at build time, so a file added to any component folder is
# built without touching CMake. A folder without sources yet becomes an interface
# library so the dependency graph already holds.
function(mavelin_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  mavelin_folders_below(${CMAKE_CURRENT_SOURCE_DIR} include_dirs)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_dirs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dirs})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mavelin_folders_below(<folder> <out-var>)
#
# The folder itself and every folder below it that holds a header, for include paths.
# The header glob is re-checked at build time, so a new component folder joins the
# include path on the next build.
function(mavelin_folders_below root out)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  set(dirs ${root})
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# mavelin_tests(<subsystem> [LIBS <targets>...] [ALONE <gtest filter>])
#
# Test files anywhere in tests/<subsystem>/ (its component subfolders included) are
# grouped by their ending:
#   *_test.cpp      label "unit"
#   *_guitest.cpp   label "gui"  (needs an X display; the test command runs under Xvfb)
#   *_e2etest.cpp   label "e2e"  (real child tools)
# Each group becomes one GoogleTest executable whose cases are listed when the
# tests run, so every case is its own CTest test. Test helper headers are included by
# their bare name from any folder of the subsystem's tests.
# ALONE names end-to-end cases that measure how the window answers while the program
# works: CTest runs them with no other test beside them, since a machine saturated by
# the suite's own encodes would measure the suite, not the program.
function(mavelin_tests subsystem)
  cmake_parse_arguments(ARG "" "ALONE" "LIBS" ${ARGN})
  mavelin_folders_below(${CMAKE_CURRENT_SOURCE_DIR} test_include_dirs)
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
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(files)
      set(exe ${subsystem}_${kind}_tests)
      add_executable(${exe} ${files})
      target_include_directories(${exe} PRIVATE ${test_include_dirs})
      target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${support})
      if(MAVELIN_TSAN)
        target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/tsan_clocklock.cpp)
      endif()
      if(kind STREQUAL "unit")
        add_dependencies(unit_tests ${exe})
      endif()
      if(kind STREQUAL "e2e" AND ARG_ALONE)
        gtest_discover_tests(${exe}
          DISCOVERY_MODE PRE_TEST
          TEST_FILTER "-${ARG_ALONE}"
          PROPERTIES LABELS ${kind} TIMEOUT 600)
        gtest_discover_tests(${exe}
          DISCOVERY_MODE PRE_TEST
          TEST_FILTER "${ARG_ALONE}"
          PROPERTIES LABELS ${kind} TIMEOUT 600 RUN_SERIAL TRUE)
      else()
        gtest_discover_tests(${exe}
          DISCOVERY_MODE PRE_TEST
          PROPERTIES LABELS ${kind} TIMEOUT 600)
      endif()
    endif()
  endforeach()
endfunction()
