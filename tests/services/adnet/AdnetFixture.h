#pragma once
// A small world with both simulated ad networks running in lockstep with its engine, as a
// headless game session runs them.

#include "engine/Engine.h"
#include "engine/Time.h"
#include "services/adnet/AdNetworks.h"
#include "services/adnet/AdWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace testing_support {

class AdnetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        services::adnet::AdWorld::Get().Reset();
        world.Scene("first", R"({"objects": [{"name": "Game"}]})");
        world.Scene("second", R"({"objects": [{"name": "Game"}]})");
        AddContent(world);
        engine = &world.Boot();
        services::adnet::AdNetworks::Attach(*engine, true);
    }
    // More scenes or templates, before the world boots.
    virtual void AddContent(TestWorld&) {}
    void TearDown() override {
        services::adnet::AdNetworks::Stop();
        services::adnet::AdWorld::Get().Reset();
    }
    QuietLog quiet;
    TestWorld world;
    engine::Engine* engine = nullptr;
};

} // namespace testing_support
