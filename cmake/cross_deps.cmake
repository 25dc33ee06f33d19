# Dependencies of a cross build that come from the build machine without mixing its system headers
# into the target's include path.

# nlohmann-json: only its own header folder.
set(QTR_NLOHMANN_INCLUDE "/usr/include/nlohmann" CACHE PATH "nlohmann-json's header folder")
if(NOT EXISTS "${QTR_NLOHMANN_INCLUDE}/json.hpp")
  message(FATAL_ERROR "nlohmann-json headers not found in ${QTR_NLOHMANN_INCLUDE} (Debian: nlohmann-json3-dev)")
endif()
set(qtr_json_root "${CMAKE_BINARY_DIR}/cross-include")
file(MAKE_DIRECTORY "${qtr_json_root}")
file(CREATE_LINK "${QTR_NLOHMANN_INCLUDE}" "${qtr_json_root}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${qtr_json_root}")

# GoogleTest from Debian's source package, built with the cross compiler.
if(QTR_BUILD_TESTS)
  set(QTR_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian: googletest)")
  if(NOT EXISTS "${QTR_GTEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in ${QTR_GTEST_SOURCE} (Debian: googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory("${QTR_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
