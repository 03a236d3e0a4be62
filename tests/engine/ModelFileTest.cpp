/*
 * Checks the reading of glTF model files from three sides. The generator is run into a temporary
 * folder, and its output is compared byte for byte with the shipped models, loaded, and examined
 * for named parts, joints, clips and skin weights. A tiny inline triangle, damaged in one way at a
 * time, shows that unusable files are refused with a message naming the file and the fault.
 * Finally a small content folder with a broken model goes through the content check.
 */
#include "platform/engine/ModelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/ContentValidator.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/SkeletonPose.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

using engine::Json;
using engine::ReadModelFile;

namespace {

// Binary mode keeps the comparison exact. A file that can't be opened comes back as empty text.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One triangle with normals in a buffer written inline (positions, normals, indices).
Json Triangle() {
  // The buffer holds 78 bytes: three positions of 12 bytes (0 to 35), three normals of 12 (36 to
  // 71) and three indices of 2 (72 to 77). The views below must keep to these offsets if the data
  // changes.
  return Json::parse(R"({
    "asset": {"version": "2.0"},
    "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "tri", "mesh": 0}],
    "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
    "buffers": [{"byteLength": 78, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAABAAIA"}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
}

}  // namespace

// The generator's output is what content/models holds, and every file of it loads with its
// skeleton and clips: a generator change without regenerated content is caught here.
TEST(ModelFile, TheGeneratorWritesTheShippedModelsAndTheyLoad) {
  const testing_support::TempFolder out;
  const std::string command = ModelGeneratorBinary().string() + " " + out.path().string() + " > /dev/null";
  // Everything below reads the generator's output, so a failed run ends the test here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
    ++files;
    const std::filesystem::path shipped = ContentDir() / "models" / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped << " is not shipped";
    EXPECT_EQ(Slurp(entry.path()), Slurp(shipped)) << shipped << " is stale: run model_generator content/models";
    // Other files the generator writes are compared but can't be loaded by themselves.
    if (entry.path().extension() == ".gltf") {
      EXPECT_NO_THROW(ReadModelFile(entry.path(), entry.path().stem().string())) << entry.path();
    }
  }
  // An exact count, so a generator that writes more or fewer files needs this number changed too.
  // It also catches a run that wrote nothing, which the loop would pass over.
  EXPECT_EQ(files, 2 * 21);

  // Parts are named nodes, painted by named materials.
  const Json truck = Json::parse(Slurp(out.path() / "truck.gltf"));
  std::vector<std::string> nodes, materials;
  for (const Json& node : truck["nodes"]) nodes.push_back(node["name"]);
  for (const Json& material : truck["materials"]) materials.push_back(material["name"]);
  for (const char* part : {"truck", "cab", "wheel_front_l", "wheel_rear_r", "windscreen"}) {
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), part), nodes.end()) << part;
  }
  EXPECT_NE(std::find(materials.begin(), materials.end(), "rubber"), materials.end());

  struct Figure {
    const char* name;
    std::vector<const char*> clips;
  };
  // Each figure lists the clips it must have; the prisoner needs fewer than the soldier.
  for (const Figure& figure : {Figure{"soldier", {"idle", "walk", "run", "crouch", "aim", "fire", "hit", "death"}},
                               Figure{"prisoner", {"idle", "walk", "run"}}}) {
    SCOPED_TRACE(figure.name);
    const engine::Model model = ReadModelFile(out.path() / (std::string(figure.name) + ".gltf"), figure.name);
    ASSERT_TRUE(model.skinned());
    for (const char* joint : {"hips", "spine", "chest", "neck", "head", "upperarm_l", "forearm_r", "hand_r", "thigh_l",
                              "shin_r", "foot_l"}) {
      EXPECT_GE(model.FindJoint(joint), 0) << joint;
    }
    // A parent stands before its children, so one pass in order can build the joint matrices. For
    // joint 0 this means a negative parent, that is, none.
    for (size_t j = 0; j < model.joints.size(); ++j) EXPECT_LT(model.joints[j].parent, static_cast<int>(j));
    for (const engine::MeshVertex& vertex : model.skin.vertices) {
      // Weights that don't add up to 1 would pull a skinned vertex towards or away from the
      // origin. The assertion stops at the first bad vertex instead of reporting thousands.
      ASSERT_NEAR(vertex.weights.x + vertex.weights.y + vertex.weights.z + vertex.weights.w, 1.0f, 1e-5f);
    }
    for (const char* clip : figure.clips) {
      const engine::AnimationClip* found = model.FindClip(clip);
      ASSERT_NE(found, nullptr) << clip;
      EXPECT_GT(found->duration, 0.1f) << clip;
      EXPECT_FALSE(found->tracks.empty()) << clip;
    }
    // The speed at which the walk covers ground without sliding feet; the soldier's 1.4 is also a
    // speed the animator's foot test uses.
    EXPECT_NEAR(model.FindClip("walk")->groundSpeed, std::string(figure.name) == "soldier" ? 1.4f : 1.2f, 1e-5f);
    // Left and right survive glTF's mirrored axes: the right arm is on the +X side.
    std::vector<engine::Matrix4> joints;
    // The rest pose has no clip in it, so the sides are judged by the skeleton alone.
    engine::JointMatrices(model, engine::RestPose(model), joints);
    EXPECT_GT(joints[static_cast<size_t>(model.FindJoint("upperarm_r"))][3].x, 0.1f);
    EXPECT_LT(joints[static_cast<size_t>(model.FindJoint("thigh_l"))][3].x, -0.05f);
  }
}

TEST(ModelFile, AFileThatCannotBeUsedIsRefusedNamingTheFileAndTheFault) {
  // A case without an expected text is one that must load.
  struct Case {
    const char* label;
    std::function<void(Json&)> damage;
    const char* expected;
  };
  // The undamaged file comes first and proves that the refusals after it are due to the damage. In
  // the index case, 40 indices of 2 bytes need 80 bytes, where the view has 6.
  const std::vector<Case> cases = {
      {"fine", [](Json&) {}, nullptr},
      {"no normals", [](Json& g) { g["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); }, "without normals"},
      {"index past the end", [](Json& g) { g["accessors"][2]["count"] = 40; }, "past the end of its buffer"},
      {"missing buffer file", [](Json& g) { g["buffers"][0]["uri"] = "gone.bin"; }, "gone.bin"},
      {"lines, not triangles", [](Json& g) { g["meshes"][0]["primitives"][0]["mode"] = 1; }, "triangle lists"},
      {"no mesh in the scene", [](Json& g) { g["nodes"][0].erase("mesh"); }, "no triangles"},
  };
  const testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy for each case, so that damage doesn't add up.
    Json gltf = Triangle();
    c.damage(gltf);
    const std::filesystem::path file = folder.path() / "broken.gltf";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // it is read.
    std::ofstream(file) << gltf.dump();
    if (!c.expected) {
      const engine::Model model = ReadModelFile(file, "broken");
      // Asserted because the next lines index into the list.
      ASSERT_EQ(model.lods.size(), 1u);
      EXPECT_EQ(model.lods[0].mesh.vertices.size(), 3u);
      // glTF's +X is the engine's −X.
      EXPECT_EQ(model.lods[0].mesh.vertices[1].position, engine::Vector3(-1, 0, 0));
      continue;
    }
    try {
      ReadModelFile(file, "broken");
      FAIL() << "loaded";
    } catch (const engine::ModelFileError& error) {
      const std::string message = error.what();
      // The path and the fault are looked for separately, which leaves the wording around them
      // free.
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  // Text that isn't JSON must surface as the same error type, not as the parser's own.
  std::ofstream(folder.path() / "broken.gltf") << "{ not json";
  EXPECT_THROW(ReadModelFile(folder.path() / "broken.gltf", "broken"), engine::ModelFileError);
}

// The content check reads every model file, named by a scene or not.
TEST(ModelFile, TheContentCheckReportsABrokenModelFile) {
  // A content folder of its own, with one scene, one model and the real input bindings, so the
  // shipped content stays untouched.
  const testing_support::TempFolder content;
  std::filesystem::create_directories(content.path() / "scenes");
  std::filesystem::create_directories(content.path() / "models");
  std::filesystem::create_directories(content.path() / "input");
  std::filesystem::copy(ContentDir() / "input" / "bindings.json", content.path() / "input" / "bindings.json");
  std::ofstream(content.path() / "scenes" / "Yard.json") << R"({"objects": [{"name": "Prop",
      "components": [{"type": "MeshRenderer", "mesh": "crate"}]}]})";
  // The scene's mesh name "crate" leads to this file, so the fault can be met through the scene as
  // well as by reading the folder.
  std::ofstream(content.path() / "models" / "crate.gltf") << "{ not json";
  int scenes = 0;
  const std::vector<std::string> problems = ValidateContent(content.path(), scenes);
  // Needed before the first problem is quoted in a message below.
  ASSERT_FALSE(problems.empty());
  bool sceneNamesIt = false, fileReported = false;
  // The two reports may come in any order. One must mention both the scene and the file; the other
  // must begin with the file's path, which is what a match at position 0 means.
  for (const std::string& problem : problems) {
    sceneNamesIt |= problem.find("Yard") != std::string::npos && problem.find("crate.gltf") != std::string::npos;
    fileReported |= problem.rfind((content.path() / "models" / "crate.gltf").string(), 0) == 0;
  }
  EXPECT_TRUE(sceneNamesIt) << problems.front();
  EXPECT_TRUE(fileReported);
}
