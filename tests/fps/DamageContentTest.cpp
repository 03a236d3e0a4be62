/*
 * Feeds the scene loader small scenes with one unusable component value each and checks that it
 * refuses them. The refusal must be a SceneLoadError whose text names the file, the object and the
 * field, which together locate the mistake. Each row supplies the faulty object and a piece of the
 * expected message, and the test body adds two objects for the row to refer to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/SceneFile.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Json;

struct BadCase {
  const char* name;
  Json object;          // the object whose component is wrong, with id "bad"
  const char* message;  // a part of the refusal
};

class DamageContentTest : public ::testing::TestWithParam<BadCase> {
 protected:
  testing_support::TestEngine engine;
};

TEST_P(DamageContentTest, ValuesTheComponentsCannotUseAreRefusedNamingFileObjectAndField) {
  // The two helpers each break one ragdoll rule: "empty" is inactive but has no rigid body, "body"
  // has one but is active. "body" is also a valid joint partner, so the row with a twist limit of
  // 200 fails on that limit alone.
  const Json scene = {{"objects",
                       {GetParam().object,
                        {{"id", "empty"}, {"name", "EmptyRagdoll"}, {"active", false}},
                        {{"id", "body"}, {"name", "Chest"}, {"components", {{{"type", "Rigidbody"}}}}}}}};
  try {
    engine::BuildScene(scene, "TestRange.json");
    FAIL() << "loaded";
  } catch (const engine::SceneLoadError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("TestRange.json"));
    EXPECT_THAT(error.what(), ::testing::HasSubstr("\"Bad\""));
    EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
  }
}

// The test searches the message for this name in quotes, so a faulty object has to be called Bad.
Json Bad(Json component) { return {{"id", "bad"}, {"name", "Bad"}, {"components", {component}}}; }

INSTANTIATE_TEST_SUITE_P(
    Damage, DamageContentTest,
    ::testing::Values(
        BadCase{"RagdollWithoutBodies", Bad({{"type", "CharacterHealth"}, {"deadReplacement", "empty"}}),
                "field \"deadReplacement\": the ragdoll template \"EmptyRagdoll\" has no rigid bodies"},
        BadCase{"ActiveRagdoll", Bad({{"type", "CharacterHealth"}, {"deadReplacement", "body"}}),
                "field \"deadReplacement\": the ragdoll template \"Chest\" must be inactive"},
        BadCase{"NoHitPoints", Bad({{"type", "CharacterHealth"}, {"hitPoints", 0}}), "field \"hitPoints\""},
        BadCase{"NegativeMultiplier", Bad({{"type", "BodyPart"}, {"damageMultiplier", -2}}),
                "field \"damageMultiplier\""},
        BadCase{"NoBlastRadius", Bad({{"type", "ExplosiveProp"}, {"blastRadius", 0}}), "field \"blastRadius\""},
        BadCase{"NegativeBlastDamage", Bad({{"type", "ExplosiveProp"}, {"blastDamage", -5}}),
                "field \"blastDamage\""},
        BadCase{"JointToNothing", Bad({{"type", "ConeTwistJoint"}}), "field \"connectedBody\""},
        BadCase{"JointPastHalfATurn", Bad({{"type", "ConeTwistJoint"}, {"connectedBody", "body"}, {"twistLimit", 200}}),
                "field \"twistLimit\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
