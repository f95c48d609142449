# Shared build rules. Every library is linked only against the layers below
# it, so an upward include fails to link instead of slipping in.

set(FERNWICK_SOURCE_ROOT ${PROJECT_SOURCE_DIR})

# The add-in's component name (its file name without extension): the source
# of the errors its library classes raise.
set(FERNWICK_COMPONENT_NAME "Fernwick" CACHE STRING "The add-in's component name")

function(fw_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual)
  if(FERNWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O2 and above reports "literal" + std::string&& as an overlapping
  # copy inside libstdc++ (a false -Wrestrict, gone in GCC 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(FERNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing instruments every library for coverage; the fuzz targets add the
# fuzzer's own main.
if(FERNWICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# fw_library(NAME SOURCES a.cc b.cc DEPS other_lib ...)
function(fw_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${FERNWICK_SOURCE_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  fw_compile_options(${name})
endfunction()

# fw_test(NAME SOURCES a_test.cc DEPS lib ...): one GoogleTest binary,
# its cases registered with CTest one by one.
function(fw_test name)
  if(NOT FERNWICK_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    FERNWICK_SOURCE_DIR="${FERNWICK_SOURCE_ROOT}"
    FERNWICK_BINARY_DIR="${PROJECT_BINARY_DIR}"
    FERNWICK_COMPONENT_NAME="${FERNWICK_COMPONENT_NAME}")
  fw_compile_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "FERNWICK_REGISTRY=${PROJECT_BINARY_DIR}/test-registry.reg")
endfunction()
