// Navigation over small scenes built in code: the mesh's paths round walls, agents walking,
// stopping and resuming, keeping apart and jumping along an off-mesh link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"
#include "tests/nav/NavFixture.h"

namespace {

using engine::Vector3;
using nav::NavAgent;
using nav_testing::Box;
using nav_testing::NavScene;
using nav_testing::Triple;

// A wall across the square's middle, 16 m long, with the ways round at its ends.
const std::string wall = Box("Wall", {0, 1, 0}, {1, 2, 16});

std::string Agent(const std::string& name, const Vector3& at, const std::string& fields = "") {
  return R"(, {"name": ")" + name + R"(", "transform": {"position": )" + Triple(at) +
         R"(}, "components": [{"type": "NavAgent")" + fields + "}]}";
}

// Whether a body of `radius` standing at the point would overlap the wall.
bool InWall(const Vector3& p, float radius) {
  const float dx = std::max(std::abs(p.x) - 0.5f, 0.0f), dz = std::max(std::abs(p.z) - 8.0f, 0.0f);
  return dx * dx + dz * dz < radius * radius;
}

// The surface is cut on a grid and its outlines simplified, so it keeps a little less than the
// agent's radius from a wall's corner.
constexpr float clearance = 0.25f;

TEST(NavMesh, PathsGoRoundWallsOrEndAsNearAsTheyCanGet) {
  // A closed pen in the north-east corner: floor inside it, but no way in.
  const std::string pen = Box("PenN", {12, 1, 14}, {5, 2, 0.5f}) + Box("PenS", {12, 1, 10}, {5, 2, 0.5f}) +
                          Box("PenE", {14, 1, 12}, {0.5f, 2, 5}) + Box("PenW", {10, 1, 12}, {0.5f, 2, 5});
  NavScene scene(wall + pen);
  scene.engine.Frames(1);
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  ASSERT_NE(mesh, nullptr);

  std::vector<Vector3> corners;
  EXPECT_EQ(mesh->FindPath({-6, 0, 0}, {6, 0, 0}, corners), nav::PathResult::Complete);
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
  for (size_t i = 1; i < corners.size(); ++i) {
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      const Vector3 p = glm::mix(corners[i - 1], corners[i], t);
      EXPECT_FALSE(InWall(p, clearance)) << "the way passes through the wall at " << p.x << ", " << p.z;
    }
  }
  EXPECT_NEAR(glm::distance(corners.back(), Vector3(6, 0, 0)), 0.0f, 0.2f);

  EXPECT_EQ(mesh->FindPath({-6, 0, 0}, {12, 0, 12}, corners), nav::PathResult::Partial);
  ASSERT_FALSE(corners.empty());
  const Vector3 end = corners.back();
  EXPECT_FALSE(end.x > 10.0f && end.x < 14.0f && end.z > 10.0f && end.z < 14.0f) << "the way cannot enter the pen";
  EXPECT_LT(glm::distance(end, Vector3(12, 0, 12)), 4.0f) << "it ends by the pen";

  EXPECT_EQ(mesh->FindPath({-6, 0, 0}, {100, 0, 100}, corners), nav::PathResult::None) << "off the ground";
  EXPECT_TRUE(corners.empty());
}

TEST(NavAgent, WalksRoundTheWallToItsDestinationAndStopsThere) {
  NavScene scene(wall + Agent("Soldier", {-6, 0, 0}));
  auto* agent = scene.Get<NavAgent>("Soldier");
  // Asked before the scene's mesh exists: kept until it does.
  EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Pending);
  for (int frame = 0; frame < 600; ++frame) {
    scene.engine.Frames(1);
    ASSERT_FALSE(InWall(agent->transform().position(), clearance)) << "frame " << frame;
  }
  EXPECT_LE(glm::distance(agent->transform().position(), Vector3(6, 0, 0)), agent->stoppingDistance + 0.1f);
  EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Complete);
  EXPECT_FALSE(agent->hasPath()) << "arrived";
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  const Vector3 facing = agent->transform().forward();
  EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "it stays upright";

  EXPECT_FALSE(agent->SetDestination({100, 0, 100})) << "no floor out there";
  EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Invalid);
}

TEST(NavAgent, StopHoldsItWhereItBrakesAndResumeWalksOnToTheSameDestination) {
  NavScene scene(Agent("Soldier", {-10, 0, -10}));
  auto* agent = scene.Get<NavAgent>("Soldier");
  agent->SetDestination({10, 0, -10});
  scene.RunFor(2.0f);
  const float walked = agent->transform().position().x + 10.0f;
  EXPECT_NEAR(walked, 2.0f * agent->speed, 1.5f) << "it was under way";

  agent->Stop();
  EXPECT_TRUE(agent->isStopped());
  scene.RunFor(1.0f);
  const Vector3 halted = agent->transform().position();
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  scene.RunFor(2.0f);
  EXPECT_LT(glm::distance(agent->transform().position(), halted), 0.01f) << "it holds still while stopped";
  EXPECT_EQ(agent->destination(), Vector3(10, 0, -10));
  // A new destination while stopped is kept for the resume, not walked to.
  agent->SetDestination({10, 0, 10});
  scene.RunFor(1.0f);
  EXPECT_LT(glm::distance(agent->transform().position(), halted), 0.01f);

  agent->Resume();
  scene.RunFor(12.0f);
  EXPECT_LE(glm::distance(agent->transform().position(), Vector3(10, 0, 10)), agent->stoppingDistance + 0.1f);
}

TEST(NavAgent, AgentsWalkingHeadOnStepRoundEachOther) {
  NavScene scene(Agent("East", {6, 0, 0}) + Agent("West", {-6, 0, 0}));
  auto* east = scene.Get<NavAgent>("East");
  auto* west = scene.Get<NavAgent>("West");
  east->SetDestination({-6, 0, 0});
  west->SetDestination({6, 0, 0});
  float closest = 100.0f;
  for (int frame = 0; frame < 360; ++frame) {
    scene.engine.Frames(1);
    closest = std::min(closest, glm::distance(east->transform().position(), west->transform().position()));
  }
  EXPECT_GT(closest, (east->radius + west->radius) * 0.9f) << "they never walk into each other";
  EXPECT_LT(glm::distance(east->transform().position(), Vector3(-6, 0, 0)), 1.0f);
  EXPECT_LT(glm::distance(west->transform().position(), Vector3(6, 0, 0)), 1.0f);
}

// One standing in the way (never sent anywhere, stopped, or arrived where it was sent) steers
// round nobody itself; the one walking still steers round it, and the stander walks on when sent.
TEST(NavAgent, AnAgentWalksRoundOneStandingInItsWay) {
  enum class Standing { NeverSent, Stopped, Arrived };
  for (const Standing standing : {Standing::NeverSent, Standing::Stopped, Standing::Arrived}) {
    SCOPED_TRACE(static_cast<int>(standing));
    NavScene scene(Agent("Walker", {-6, 0, 0}) + Agent("Stander", {0, 0, 0}));
    auto* walker = scene.Get<NavAgent>("Walker");
    auto* stander = scene.Get<NavAgent>("Stander");
    if (standing == Standing::Stopped) {
      stander->SetDestination({0, 0, 6});
      stander->Stop();
    } else if (standing == Standing::Arrived) {
      stander->SetDestination({0, 0, 0.1f});
    }
    scene.RunFor(0.5f);
    walker->SetDestination({6, 0, 0});
    float closest = 100.0f;
    for (int frame = 0; frame < 300; ++frame) {
      scene.engine.Frames(1);
      closest = std::min(closest, glm::distance(walker->transform().position(), stander->transform().position()));
    }
    EXPECT_GT(closest, (walker->radius + stander->radius) * 0.9f) << "it never walks into the one standing";
    EXPECT_LT(glm::distance(walker->transform().position(), Vector3(6, 0, 0)), 1.0f);

    stander->SetDestination({0, 0, -6});
    stander->Resume();
    scene.RunFor(4.0f);
    EXPECT_LT(glm::distance(stander->transform().position(), Vector3(0, 0, -6)), 1.0f) << "sent on, it walks";
  }
}

TEST(NavAgent, JumpsOffALedgeAlongAnOffMeshLinkInAnArc) {
  // A loading dock 1.2 m high, too high to climb, with its only way down a jump at its east edge.
  const std::string dock = Box("Dock", {-10, 0.6f, 0}, {8, 1.2f, 8}) +
                           R"(, {"name": "JumpTop", "transform": {"position": [-6.3, 1.2, 0]},
                                 "components": [{"type": "OffMeshLink", "end": "jumpFoot", "bidirectional": false}]},
                              {"id": "jumpFoot", "name": "JumpFoot", "transform": {"position": [-4.8, 0, 0]}})";
  NavScene scene(dock + Agent("Soldier", {-10, 1.2f, 0}));
  auto* agent = scene.Get<NavAgent>("Soldier");
  agent->SetDestination({0, 0, 0});
  float highestOverLink = -1.0f;
  bool jumped = false;
  for (int frame = 0; frame < 600; ++frame) {
    scene.engine.Frames(1);
    if (!agent->onLink()) continue;
    jumped = true;
    const Vector3 p = agent->transform().position();
    // The straight line from the top of the jump to its foot, under the agent.
    const float along = std::clamp((p.x + 6.3f) / 1.5f, 0.0f, 1.0f);
    highestOverLink = std::max(highestOverLink, p.y - glm::mix(1.2f, 0.0f, along));
  }
  EXPECT_TRUE(jumped) << "the dock has no other way down";
  EXPECT_GT(highestOverLink, 0.2f) << "the jump arcs above the straight line";
  EXPECT_LE(glm::distance(agent->transform().position(), Vector3(0, 0, 0)), agent->stoppingDistance + 0.1f);
}

}  // namespace
