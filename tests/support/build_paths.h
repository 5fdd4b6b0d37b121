// The folders of this clone and of its build, as the tests know them. Every
// test file is compiled with this header included first (vantrel_test_code in
// cmake/VantrelTargets.cmake);
// the values are defined in build_paths.cpp, which CMake writes into the build
// folder. The test files' own command lines then name no folder of the clone,
// so the compiler cache serves a fresh clone of the same sources.
#pragma once

namespace vantrel_build {
extern const char* const kFixturesDir;
extern const char* const kDataDir;
extern const char* const kBinaryDir;
} // namespace vantrel_build

#define VANTREL_FIXTURES_DIR (::vantrel_build::kFixturesDir)
#define VANTREL_DATA_DIR (::vantrel_build::kDataDir)
#define VANTREL_BINARY_DIR (::vantrel_build::kBinaryDir)
