# One library per source folder: every .cpp/.h in the folder (not below it) is part of it,
# except *_main.cpp, which belong to executables.
function(tavro_collect_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h
                                   ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

set(TAVRO_PCH <QtCore/QString> <QtCore/QList> <QtCore/QVariant> <QtCore/QHash> <QtCore/QDate>
              <QtWidgets/QWidget> <string> <vector> <functional> <memory>)

function(tavro_library name dir)
  tavro_collect_sources(srcs ${dir})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  # Shared, so that process-wide values exist once even with the component libraries loaded.
  add_library(tavro_${name} SHARED ${srcs})
  target_include_directories(tavro_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tavro_${name} PUBLIC ${ARGN})
  target_precompile_headers(tavro_${name} PRIVATE ${TAVRO_PCH})
endfunction()

function(tavro_component name dir)
  tavro_collect_sources(srcs ${dir})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_precompile_headers(${name} PRIVATE ${TAVRO_PCH})
  # Loaded by name from the program folder: no "lib" prefix, no version links.
  set_target_properties(${name} PROPERTIES PREFIX "" )
endfunction()

# tests/<folder>/*.cpp make one test program per folder, run by CTest test by test.
function(tavro_test folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname ${folder})
  add_executable(test_${tname} ${srcs})
  # Its own functions named in the calls a crashed test prints.
  set_target_properties(test_${tname} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(test_${tname} PRIVATE tavro_testsupport ${ARGN} GTest::gtest GTest::gmock)
  target_precompile_headers(test_${tname} PRIVATE ${TAVRO_PCH} <gtest/gtest.h>)
  gtest_discover_tests(test_${tname}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRO_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVRO_BIN_DIR=${TAVRO_OUT}"
               TIMEOUT 300)
endfunction()
