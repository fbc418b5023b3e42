#pragma once
// Helpers of the framework tests: scoped environment settings and a scratch folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace frameworktest {

/// Sets (or clears, for nullptr) an environment variable for one scope.
using ScopedEnv = testsupport::ScopedEnv;

/// A fresh folder under the temp directory, removed with the object.
using ScratchDir = testsupport::ScratchDir;

}  // namespace frameworktest
