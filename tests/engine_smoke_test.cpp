/*
 * Passes when the engine header compiles and the test binary links.
 */
#include <gtest/gtest.h>
#include "platform/Engine.h"
TEST(Smoke, Builds) { SUCCEED(); }
