// Coarser copies of meshes for drawing them small: a finely cut flat two-coloured tile, and the
// shipped models' levels of detail.
#include "platform/engine/MeshClustering.h"

#include <gtest/gtest.h>

#include "platform/engine/ModelFile.h"
#include "tests/support/Paths.h"

namespace {

using engine::MeshData;
using engine::Vector3;

// A 4 m square on the ground cut into 16 × 16 quads, each with its own corners (flat shading),
// the left half red and the right half blue.
MeshData Tile() {
  MeshData mesh;
  const float step = 4.0f / 16.0f;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const engine::Color colour = i < 8 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
      // Index of this quad's first corner, read before its four are added. Quads share no
      // vertices, so the second quad starts at 4 and the whole tile has 1024.
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        engine::MeshVertex corner;
        corner.position = Vector3((i + di) * step, 0.0f, (j + dj) * step);
        corner.normal = Vector3(0, 1, 0);
        corner.color = colour;
        mesh.vertices.push_back(corner);
      }
      // Two triangles per quad along one diagonal, so the tile has 16 × 16 × 2 = 512.
      mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return mesh;
}

}  // namespace

TEST(MeshClustering, AFlatTileStaysFlatAndItsColoursApartWithFarFewerTriangles) {
  const MeshData fine = Tile();
  const struct {
    float cell;
    size_t fewestTriangles, mostTriangles;
  } cases[] = {{0.5f, 50, 200}, {1.0f, 10, 60}, {8.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const MeshData coarse = engine::ClusterVertices(fine, c.cell);
    const size_t triangles = coarse.indices.size() / 3;
    EXPECT_GE(triangles, c.fewestTriangles);
    EXPECT_LE(triangles, c.mostTriangles) << "of " << fine.indices.size() / 3;
    for (const engine::MeshVertex& corner : coarse.vertices) {
      EXPECT_FLOAT_EQ(corner.position.y, 0.0f);
      EXPECT_NEAR(corner.normal.y, 1.0f, 1e-5f);
      // Each source colour has either red or blue at zero; an averaged vertex would have both
      // above zero.
      EXPECT_TRUE(corner.color.b == 0.0f || corner.color.r == 0.0f) << "no blend of the two colours";
    }
    for (const std::uint32_t index : coarse.indices) ASSERT_LT(index, coarse.vertices.size());
  }
}

TEST(MeshClustering, StaticModelsGetCoarserCopiesForAFarViewAndSkinnedOnesDoNot) {
  const engine::Model rock = engine::ReadModelFile(ContentDir() / "models" / "rock.gltf", "rock");
  ASSERT_GE(rock.lods.size(), 2u);
  for (size_t i = 1; i < rock.lods.size(); ++i) {
    EXPECT_LT(rock.lods[i].mesh.indices.size(), rock.lods[i - 1].mesh.indices.size());
    EXPECT_LT(rock.lods[i].minimumPixels, rock.lods[i - 1].minimumPixels);
  }
  EXPECT_EQ(rock.lods.back().minimumPixels, 0.0f) << "the coarsest is drawn however small";
  // Index counts strictly fall from copy to copy, as checked above, so an equal count means the
  // first copy was chosen.
  EXPECT_EQ(rock.LodFor(1000.0f).mesh.indices.size(), rock.lods.front().mesh.indices.size()) << "near: in full";

  const engine::Model soldier = engine::ReadModelFile(ContentDir() / "models" / "soldier.gltf", "soldier");
  // One level means the full mesh alone.
  EXPECT_EQ(soldier.lods.size(), 1u);
}
