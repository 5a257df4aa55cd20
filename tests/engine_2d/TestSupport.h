#pragma once

#include "EngineFixtures.h"

#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

namespace engine_2d_test {

using test_support::lineCount;

inline std::string fixtureFolder() { return test_support::engineFixtureFolder("2d"); }

// A headless host whose file lookups find the fixtures; the caches start empty.
class Fixture2d : public ::testing::Test {
protected:
    Fixture2d() { test_support::lookUpOnlyIn(fixtureFolder()); }

    engine::HeadlessHost host;
};

} // namespace engine_2d_test
