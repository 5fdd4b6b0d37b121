# Helpers that turn a folder of sources into a target, so adding a file to a
# subsystem never needs an edit of its build file.

# vantrel_fuzz_coverage(TARGET): with VANTREL_FUZZ, TARGET's code is
# instrumented for libFuzzer's coverage. Only the game's libraries and the
# fuzzers need it; the tests and tools built beside them stay without.
function(vantrel_fuzz_coverage target)
  if(VANTREL_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# vantrel_sanitized_game_code(TARGET): in the sanitizer configuration the
# game's own code is optimized (-O2), every check still in place: its tests
# play whole levels and episodes, and the fuzzers whole games, several times
# faster so (-O2 against -O1: a fifth less time for 7% more compile time).
# Tests and tools keep the configuration's -O0.
function(vantrel_sanitized_game_code target)
  if(VANTREL_SANITIZE OR VANTREL_FUZZ)
    target_compile_options(${target} PRIVATE -O2)
  endif()
endfunction()

# vantrel_test_code(TARGET): the tests' own code. In an optimized build it is
# compiled with -O1: the game's libraries under test keep the build's own
# optimization, while the test files, more than half of the compile time,
# run for a moment each. Every test file includes the build's folders first
# (support/build_paths.h). (Precompiled headers were tried for the test files:
# with g++ and eight compiles side by side, loading the 100 MB header cost
# more than it saved.)
function(vantrel_test_code target)
  if(NOT VANTREL_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O1)
  endif()
  target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/build_paths.h")
endfunction()

# vantrel_library(NAME DEPS dep...): every *.cpp in the current folder becomes
# the static library NAME; headers are included as "<folder>/<file>.h" from src/.
function(vantrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    vantrel_fuzz_coverage(${name})
    vantrel_sanitized_game_code(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vantrel_test_batches(OUT FOLDER SOURCES...): with VANTREL_TEST_BATCH above
# one, the test files of a folder are compiled a few at a time: each batch is
# a source written in the build folder that includes its files, so the
# compiler reads GoogleTest, the standard library and the game's headers once
# a batch rather than once a file (about half of the tests' compile time).
# The batch names its files relative to tests/, never by a folder of the
# clone, so a fresh clone still compiles them from the compiler cache. The
# files of one folder share a batch's translation unit: their helpers in
# anonymous namespaces need names of their own within the folder. OUT is set
# to the sources the executable compiles.
function(vantrel_test_batches out folder)
  set(sources ${ARGN})
  list(SORT sources)
  if(VANTREL_TEST_BATCH LESS_EQUAL 1)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  # File i goes to batch i / VANTREL_TEST_BATCH.
  list(LENGTH sources count)
  math(EXPR last "(${count} - 1) / ${VANTREL_TEST_BATCH}")
  set(batches)
  foreach(index RANGE ${last})
    math(EXPR first "${index} * ${VANTREL_TEST_BATCH}")
    list(SUBLIST sources ${first} ${VANTREL_TEST_BATCH} members)
    set(content)
    foreach(source IN LISTS members)
      get_filename_component(file ${source} NAME)
      string(APPEND content "#include \"${folder}/${file}\"\n")
    endforeach()
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${folder}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
    list(APPEND batches ${batch})
  endforeach()
  # The test files stay in the target (for editors and for rebuilding a batch
  # when one of its files changes) without being compiled on their own.
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY TRUE)
  # g++ warns of a test whose fixture lives in an anonymous namespace when the
  # fixture comes from an included file, as every file of a batch is.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set(${out} ${batches} ${sources} PARENT_SCOPE)
endfunction()

# vantrel_test_suite(NAME FOLDER DEPS dep...): every *.cpp in tests/FOLDER
# becomes one GoogleTest executable, each test registered with CTest.
function(vantrel_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  vantrel_test_batches(sources ${folder} ${sources})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vantrel_test_support)
  vantrel_test_code(${name})
  # The tests that play whole levels and episodes take minutes; the sanitizers
  # make every frame several times slower, so a busy machine needs the room.
  set(test_timeout 300)
  if(VANTREL_SANITIZE)
    set(test_timeout 900)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${test_timeout} LABELS gtest)
endfunction()
