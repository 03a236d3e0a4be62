// Navigation tiles baked into a file and taken back: a level as baked uses them, a level changed
// since builds its own, and a damaged or foreign file is named and left alone.
#include "platform/nav/NavTileBake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "tests/nav/NavFixture.h"
#include "platform/nav/NavMeshTiles.h"
#include "platform/nav/NavTileCache.h"
#include "platform/nav/NavWorld.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;
using Bytes = std::vector<std::uint8_t>;

using nav_testing::SquareWithPost;

// Each test starts with nothing baked or built before.
class NavTileBakeTest : public ::testing::Test {
 protected:
  // Both stores are shared by the whole process, so they are emptied before a test and again after
  // it; otherwise tiles would leak into whichever test runs next.
  NavTileBakeTest() { Forget(); }
  ~NavTileBakeTest() override { Forget(); }
  static void Forget() {
    nav::NavTileBake::Shared().Clear();
    nav::NavTileCache::Shared().Clear();
  }
  nav::BakeCoverage Coverage(bool wall) const { return nav::CoverageOfBake(SquareWithPost(wall), nav::BuildSettings{}); }
  // Writes the tiles of the open square, without the wall, to a file in this test's own folder and
  // hands back its path. The file is only written: a test that wants its tiles must still call
  // Load.
  std::filesystem::path Baked() {
    const std::filesystem::path file = folder.path() / "nav" / "Square.navtiles";
    EXPECT_EQ(nav::NavTileBake::Write(file, nav::BakeTiles(SquareWithPost(false), nav::BuildSettings{})), std::nullopt);
    // Whatever the baking left in the shared stores is dropped, so tiles counted as baked
    // afterwards must have come from the file.
    Forget();
    return file;
  }
  testing_support::TempFolder folder;
};

Bytes Read(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before a Load that follows.
void Save(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file's checksum made right again after a change, as a file from another build would have.
void Reseal(Bytes& bytes) {
  // This is 64-bit FNV-1a over everything but the last eight bytes, which hold the checksum
  // itself. The bytes must number at least eight, since the unsigned subtraction would wrap below
  // that.
  std::uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < bytes.size() - 8; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
}

}  // namespace

TEST_F(NavTileBakeTest, ALevelAsBakedTakesItsTilesAndAChangedOneBuildsItsOwn) {
  EXPECT_EQ(Coverage(false).baked, 0) << "nothing loaded yet";
  const std::filesystem::path file = Baked();
  EXPECT_EQ(nav::NavTileBake::Shared().Load(file), std::nullopt);
  const nav::BakeCoverage asBaked = Coverage(false);
  // More than one tile is needed for the second half of the test, where the wall must spoil some
  // tiles and leave others.
  EXPECT_GT(asBaked.tiles, 1);
  EXPECT_EQ(asBaked.baked, asBaked.tiles);

  std::vector<Vector3> corners;
  const auto straight = nav::NavMesh::Build(SquareWithPost(false), nav::BuildSettings{});
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->FindPath({-6, 0, 0}, {6, 0, 0}, corners), nav::PathResult::Complete);
  // Two corners are just the start and the end, so nothing stands in the way.
  EXPECT_EQ(corners.size(), 2u) << "straight across the baked square";

  // The same bake is still loaded; only the geometry asked about has changed. Tiles are matched
  // one by one, so a change in one place does not throw away the whole bake.
  const nav::BakeCoverage walled = Coverage(true);
  EXPECT_LT(walled.baked, walled.tiles) << "the tiles the wall reaches into were not baked";
  EXPECT_GT(walled.baked, 0) << "the tiles away from the wall still were";
  const auto round = nav::NavMesh::Build(SquareWithPost(true), nav::BuildSettings{});
  ASSERT_TRUE(round);
  EXPECT_EQ(round->FindPath({-6, 0, 0}, {6, 0, 0}, corners), nav::PathResult::Complete);
  // A third corner means at least one turn between start and end, which a stale baked tile under
  // the wall would not give.
  EXPECT_GE(corners.size(), 3u) << "round the wall the bake does not know";
}

TEST_F(NavTileBakeTest, AFileIsReadOnceAndAMissingOneIsNoBake) {
  EXPECT_EQ(nav::NavTileBake::Shared().Load(folder.path() / "nav" / "None.navtiles"), std::nullopt);
  EXPECT_EQ(Coverage(false).baked, 0);
  const std::filesystem::path file = Baked();
  Bytes bytes = Read(file);
  // Flipping all eight bits changes the byte whatever its value was.
  bytes[bytes.size() / 2] ^= 0xff;
  Save(file, bytes);
  EXPECT_TRUE(nav::NavTileBake::Shared().Load(file).has_value());
  // Here the empty answer means that the file was already read, not that its tiles were taken.
  EXPECT_EQ(nav::NavTileBake::Shared().Load(file), std::nullopt) << "a damaged file is said once, not at each load";
}

// One way to spoil a good bake: its name, the change made to the bytes, and a part of the message
// that Load must give.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> damage;
  const char* expected;
};

class DamagedBakeTest : public NavTileBakeTest, public ::testing::WithParamInterface<Damage> {};

// Cases that leave the checksum alone are caught by it or by the checks of the opening bytes.
// Those that call Reseal carry a matching checksum, so that the later checks on format and tile
// count are what refuses them.
const Damage damages[] = {
    {"empty", [](Bytes& b) { b.clear(); }, "not a navigation bake (it does not start with \"NAVTILES\")"},
    {"another kind of file", [](Bytes& b) { b[0] = '{'; }, "not a navigation bake"},
    {"cut in its header", [](Bytes& b) { b.resize(12); }, "damaged (it ends inside its header)"},
    {"cut in a tile", [](Bytes& b) { b.resize(b.size() / 2); }, "damaged (its checksum does not match what it holds)"},
    {"a byte changed", [](Bytes& b) { b[b.size() / 3] ^= 0x10; }, "damaged (its checksum does not match"},
    {"another format",
     [](Bytes& b) {
       // The format number follows the eight characters of "NAVTILES", so byte 8 is its lowest
       // byte and 1 becomes 2.
       b[8] = 2;
       Reseal(b);
     },
     "baked by another build (format 2, tile version 7; this one reads 1 and 7): run fps --bake-navigation"},
    {"more tiles said than held",
     [](Bytes& b) {
       // Byte 16 is the lowest byte of the tile count. One more than the file holds makes the
       // reader look for a tile beyond the data.
       b[16] += 1;
       Reseal(b);
     },
     "runs past its end"},
    {"fewer tiles said than held",
     [](Bytes& b) {
       // With one tile fewer announced, the last tile's bytes are left over after reading, which
       // must be refused as well.
       b[16] -= 1;
       Reseal(b);
     },
     "damaged (it holds more than its"},
};

TEST_P(DamagedBakeTest, IsNamedWithWhatIsWrongAndNoneOfItIsTaken) {
  const std::filesystem::path file = Baked();
  Bytes bytes = Read(file);
  GetParam().damage(bytes);
  Save(file, bytes);
  const std::optional<std::string> problem = nav::NavTileBake::Shared().Load(file);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(file.lexically_normal().string() + ": "), std::string::npos) << *problem;
  EXPECT_NE(problem->find(GetParam().expected), std::string::npos) << *problem;
  // A file is taken whole or not at all: even tiles that lie before the damage do not count as
  // baked.
  EXPECT_EQ(Coverage(false).baked, 0);
  EXPECT_TRUE(nav::NavMesh::Build(SquareWithPost(false), nav::BuildSettings{})) << "the level still gets its navigation";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBakeTest, ::testing::ValuesIn(damages), [](const auto& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so "cut in a tile" becomes
  // "cut_in_a_tile". The cast is needed because isalnum is undefined for negative char values.
  for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(NavTileBakeTest, AFileThatCannotBeWrittenIsSaidAndTheOldOneStays) {
  const std::filesystem::path file = Baked();
  const Bytes before = Read(file);
  // A folder where the file being written would go.
  std::filesystem::create_directories(file.string() + ".writing");
  // Write fills a neighbouring ".writing" file first, so a failure there leaves the finished bake
  // untouched, byte for byte.
  const std::optional<std::string> problem = nav::NavTileBake::Write(file, {});
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(*problem, file.string() + ": cannot be written");
  EXPECT_EQ(Read(file), before);
}

TEST_F(NavTileBakeTest, ASceneStartingReadsItsOwnBakeAndSaysOnceThatItIsDamaged) {
  std::filesystem::create_directories(folder.path() / "scenes");
  std::filesystem::create_directories(folder.path() / "nav");
  std::ofstream(folder.path() / "scenes" / "Yard.json")
      << R"({"objects": [{"name": "Ground", "transform": {"position": [0, -0.5, 0]},
                          "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
                         {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]}]})";
  // The bake is found by the scene's name: Yard.json goes with Yard.navtiles.
  const std::filesystem::path bake = folder.path() / "nav" / "Yard.navtiles";
  std::ofstream(bake) << "not tiles";
  // The capture starts before the engine, so nothing said from its start onwards is missed.
  engine::LogCapture log;
  testing_support::TestEngine engine(folder.path());
  const auto said = [&] {
    return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::string& line) {
      return line == "Navigation: " + bake.lexically_normal().string() +
                         ": not a navigation bake (it does not start with \"NAVTILES\")";
    });
  };
  // The second load meets the same damaged file, and the count after the loop shows that it was
  // not reported again.
  for (int load = 0; load < 2; ++load) {
    engine->scenes().LoadSceneNow("Yard", engine.world());
    engine.Frames(2);
    EXPECT_TRUE(nav::NavWorld::Get().mesh()) << "the scene builds its own navigation instead";
  }
  EXPECT_EQ(said(), 1);
}
