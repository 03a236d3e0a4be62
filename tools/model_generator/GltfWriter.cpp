/*
 * Turns in-memory model specs into glTF by appending to one tinygltf model, in which meshes,
 * nodes, materials and accessors refer to each other by index. WriteProp and WriteFigure each
 * start a fresh GltfBuilder, gather vertices in Streams, put them into the single shared buffer,
 * then build meshes and nodes from the accessor indices they get back. Engine data passes through
 * Mirrored on the way, and a new position, rotation or matrix must do the same or it lands on the
 * wrong side. An item has an index only once it is added, and Write comes last, when the root node
 * exists.
 */
#include "tools/model_generator/GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <stdexcept>

#include "platform/engine/GltfConventions.h"
#include "platform/engine/PrimitiveMesh.h"

namespace models {
namespace {

using engine::gltf::Mirrored;
using engine::gltf::ToLinear;

// tinygltf keeps node vectors as doubles. `values` must point to at least `count` floats.
std::vector<double> Numbers(const float* values, int count) {
  std::vector<double> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(static_cast<double>(values[i]));
  return numbers;
}

// Owns the growing model and hands out indices, which stay valid because nothing is removed or
// reordered. Callers add meshes, skins and animations through `file` directly, but materials go
// through MaterialIndex so that its cache stays right.
class GltfBuilder {
 public:
  GltfBuilder() {
    file.asset.version = "2.0";
    file.asset.generator = "fps model_generator";
    file.buffers.emplace_back();
  }

  // `values` is a flat list with `components` scalars to an element, and each call gets its own
  // buffer view. The padding starts every view on a 4-byte boundary, as floats and 32-bit indices
  // need: after 10 bytes, two zeros are added and the view begins at 12.
  template <class T>
  int Accessor(const std::vector<T>& values, int componentType, int type, int components, int target) {
    std::vector<unsigned char>& bytes = file.buffers[0].data;
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    const auto* raw = reinterpret_cast<const unsigned char*>(values.data());
    bytes.insert(bytes.end(), raw, raw + view.byteLength);
    file.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(file.bufferViews.size() - 1);
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    // Counts elements, not scalars: 72 floats of VEC3 take 288 bytes, and 288 / (3 * 4) gives 24.
    accessor.count = values.size() * sizeof(T) / (components * tinygltf::GetComponentSizeInBytes(componentType));
    file.accessors.push_back(accessor);
    return static_cast<int>(file.accessors.size() - 1);
  }

  // A target of 0 is for data that is neither vertices nor indices, such as key times and inverse
  // bind matrices.
  int Floats(const std::vector<float>& values, int type, int components, int target = 0) {
    return Accessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, type, components, target);
  }

  // Positions carry their bounds, as glTF asks.
  int Positions(const std::vector<float>& xyz) {
    const int index = Floats(xyz, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER);
    // Starting from the infinities lets the first vertex set both bounds. The list is flat, so i %
    // 3 picks the axis: index 7 is the y of the third vertex.
    std::vector<double> low(3, INFINITY), high(3, -INFINITY);
    for (size_t i = 0; i < xyz.size(); ++i) {
      low[i % 3] = std::min(low[i % 3], static_cast<double>(xyz[i]));
      high[i % 3] = std::max(high[i % 3], static_cast<double>(xyz[i]));
    }
    file.accessors[static_cast<size_t>(index)].minValues = low;
    file.accessors[static_cast<size_t>(index)].maxValues = high;
    return index;
  }

  int Indices(const std::vector<std::uint32_t>& indices) {
    return Accessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, 1,
                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }

  // The name alone identifies a material: the first one seen is written, and later ones of that
  // name get its index even if their colours differ. Within one file, a name must therefore stand
  // for one look.
  int MaterialIndex(const Material& material) {
    if (const auto found = materials.find(material.name); found != materials.end()) return found->second;
    tinygltf::Material entry;
    entry.name = material.name;
    entry.pbrMetallicRoughness.baseColorFactor = {ToLinear(material.color.r), ToLinear(material.color.g),
                                                  ToLinear(material.color.b), material.color.a};
    entry.pbrMetallicRoughness.metallicFactor = 0.0;
    entry.pbrMetallicRoughness.roughnessFactor = 0.9;
    if (material.tinted) {
      tinygltf::Value::Object extras;
      extras["tinted"] = tinygltf::Value(true);
      entry.extras = tinygltf::Value(extras);
    }
    file.materials.push_back(entry);
    materials[material.name] = static_cast<int>(file.materials.size() - 1);
    return materials[material.name];
  }

  int Node(tinygltf::Node node) {
    file.nodes.push_back(std::move(node));
    return static_cast<int>(file.nodes.size() - 1);
  }

  // Call once, after everything else is added, since it appends the scene. The buffer is named
  // after the file's stem, so crate.gltf refers to crate.bin.
  void Write(const std::filesystem::path& path, int root) {
    tinygltf::Scene scene;
    scene.nodes = {root};
    file.scenes.push_back(scene);
    file.defaultScene = 0;
    file.buffers[0].uri = path.stem().string() + ".bin";
    tinygltf::TinyGLTF writer;
    // The flags leave images and buffers out of the JSON, indent it, and choose text over the
    // binary form.
    if (!writer.WriteGltfSceneToFile(&file, path.string(), false, false, true, false)) {
      throw std::runtime_error(path.string() + ": cannot be written");
    }
  }

  tinygltf::Model file;

 private:
  std::map<std::string, int> materials;
};

// The vertex streams of a mesh in glTF's axes.
struct Streams {
  // Flat lists that run in step: vertex i has three floats in positions and normals, and for
  // figures four entries in joints and weights. Props leave the last two empty.
  std::vector<float> positions, normals, weights;
  std::vector<std::uint8_t> joints;
  std::vector<std::uint32_t> indices;

  void Add(const engine::MeshData& mesh, const Matrix4& placement) {
    const auto base = static_cast<std::uint32_t>(positions.size() / 3);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling. It needs
    // an invertible placement, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const engine::MeshVertex& v : mesh.vertices) {
      const Vector3 p = Mirrored(Vector3(placement * glm::vec4(v.position, 1.0f)));
      const Vector3 n = Mirrored(glm::normalize(normalMatrix * v.normal));
      positions.insert(positions.end(), {p.x, p.y, p.z});
      normals.insert(normals.end(), {n.x, n.y, n.z});
    }
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      // Mirroring turns triangles inside out, so the last two corners are swapped to face them
      // outward again. With 24 vertices already present, triangle 0, 1, 2 becomes 24, 26, 25.
      indices.insert(indices.end(), {base + mesh.indices[i], base + mesh.indices[i + 2], base + mesh.indices[i + 1]});
    }
  }
};

// Only translation, rotation and scale reach the node; skew and perspective are dropped. `local`
// must therefore be built from those three, as MakePart does.
tinygltf::Node PlacedNode(const std::string& name, const Matrix4& local) {
  Vector3 scale, translation, skew;
  Quaternion rotation;
  glm::vec4 perspective;
  glm::decompose(Mirrored(local), scale, rotation, translation, skew, perspective);
  tinygltf::Node node;
  node.name = name;
  node.translation = Numbers(glm::value_ptr(translation), 3);
  const Quaternion q = glm::normalize(rotation);
  node.rotation = {q.x, q.y, q.z, q.w};
  node.scale = Numbers(glm::value_ptr(scale), 3);
  return node;
}

}  // namespace

// Geometry is stored once per primitive and a mesh once per primitive and material, while each
// part is a node that places a shared mesh. Three black boxes and a red one give one set of
// accessors, two meshes and four nodes.
void WriteProp(const PropSpec& prop, const std::filesystem::path& path) {
  GltfBuilder gltf;
  struct Shape {
    int positions, normals, indices;
  };
  std::map<Primitive, Shape> shapes;
  std::map<std::pair<Primitive, std::string>, int> meshes;
  tinygltf::Node root;
  root.name = prop.name;
  std::vector<int> children;
  for (const Part& part : prop.parts) {
    if (!shapes.contains(part.primitive)) {
      Streams streams;
      // The shape stays at unit placement because parts of different sizes share it; the node
      // carries the size.
      streams.Add(engine::BuildPrimitiveMesh(part.primitive), Matrix4(1.0f));
      shapes[part.primitive] = {gltf.Positions(streams.positions),
                                gltf.Floats(streams.normals, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER),
                                gltf.Indices(streams.indices)};
    }
    const auto key = std::make_pair(part.primitive, part.material.name);
    if (!meshes.contains(key)) {
      const Shape& shape = shapes[part.primitive];
      tinygltf::Primitive primitive;
      primitive.attributes = {{"POSITION", shape.positions}, {"NORMAL", shape.normals}};
      primitive.indices = shape.indices;
      primitive.material = gltf.MaterialIndex(part.material);
      primitive.mode = TINYGLTF_MODE_TRIANGLES;
      tinygltf::Mesh mesh;
      mesh.name = std::string(engine::NameOf(part.primitive)) + "_" + part.material.name;
      mesh.primitives.push_back(primitive);
      gltf.file.meshes.push_back(mesh);
      meshes[key] = static_cast<int>(gltf.file.meshes.size() - 1);
    }
    tinygltf::Node node = PlacedNode(part.name, part.local);
    node.mesh = meshes[key];
    children.push_back(gltf.Node(std::move(node)));
  }
  root.children = children;
  gltf.Write(path, gltf.Node(std::move(root)));
}

void WriteFigure(const FigureSpec& figure, const std::filesystem::path& path) {
  GltfBuilder gltf;
  // The mesh in bind pose, a primitive per material.
  std::map<std::string, Streams> byMaterial;
  std::map<std::string, Material> materials;
  for (const FigurePart& part : figure.parts) {
    // Parts of one material are merged into one stream, so their placement is baked into the
    // vertices instead of going to nodes.
    Streams& streams = byMaterial[part.part.material.name];
    materials[part.part.material.name] = part.part.material;
    // A figure is seen mostly from metres away, often by the dozen: curved parts get the coarser
    // tessellation.
    const engine::MeshData unit = engine::BuildPrimitiveMesh(part.part.primitive, engine::MeshDetail::Low);
    streams.Add(unit, part.part.local);
    for (const engine::MeshVertex& v : unit.vertices) {
      const float y = (part.part.local * glm::vec4(v.position, 1.0f)).y;
      float blend = 0.0f;
      if (part.blendJoint >= 0) {
        // Height is measured in the bind pose. With a band from 1.0 to 1.2, a vertex at 1.05 has t
        // = 0.25 and blend 0.156, so `joint` keeps about 0.844. `blendHigh` must be above
        // `blendLow`, or the division breaks down.
        const float t = std::clamp((y - part.blendLow) / (part.blendHigh - part.blendLow), 0.0f, 1.0f);
        blend = t * t * (3.0f - 2.0f * t);
      }
      // One entry per vertex, in the order Add appended them. An absent blend joint is stored as 0
      // with no weight, since -1 would become 255 in a byte; joint numbers must fit in that byte
      // too.
      streams.joints.insert(streams.joints.end(),
                            {static_cast<std::uint8_t>(part.joint),
                             static_cast<std::uint8_t>(part.blendJoint >= 0 ? part.blendJoint : 0), 0, 0});
      streams.weights.insert(streams.weights.end(), {1.0f - blend, blend, 0.0f, 0.0f});
    }
  }
  tinygltf::Mesh mesh;
  mesh.name = figure.name + "_body";
  for (auto& [name, streams] : byMaterial) {
    tinygltf::Primitive primitive;
    primitive.attributes = {
        {"POSITION", gltf.Positions(streams.positions)},
        {"NORMAL", gltf.Floats(streams.normals, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER)},
        {"JOINTS_0", gltf.Accessor(streams.joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4,
                                   TINYGLTF_TARGET_ARRAY_BUFFER)},
        {"WEIGHTS_0", gltf.Floats(streams.weights, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER)}};
    primitive.indices = gltf.Indices(streams.indices);
    primitive.material = gltf.MaterialIndex(materials[name]);
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    mesh.primitives.push_back(primitive);
  }
  gltf.file.meshes.push_back(mesh);

  // The joints, in the rest pose, and their bind matrices.
  const size_t count = figure.joints.size();
  // Keeps the order of figure.joints, so the joint numbers stored in the vertices also index
  // skin.joints. Joint 0 must be the only root: it alone is hung under the model's node and gets
  // the position track.
  std::vector<int> jointNodes(count);
  std::vector<float> inverseBinds;
  // Joints are unturned in the bind pose, so a child's offset is a plain difference: a knee at
  // height 0.5 under a hip at 0.9 gets -0.4. The root takes its place from the key instead.
  const auto localTranslation = [&](size_t j, const FigureKey& key) {
    const FigureJoint& joint = figure.joints[j];
    return joint.parent < 0 ? key.rootPosition : joint.position - figure.joints[static_cast<size_t>(joint.parent)].position;
  };
  for (size_t j = 0; j < count; ++j) {
    tinygltf::Node node;
    node.name = figure.joints[j].name;
    const Vector3 t = Mirrored(localTranslation(j, figure.rest));
    const Quaternion q = Mirrored(figure.rest.rotations[j]);
    node.translation = Numbers(glm::value_ptr(t), 3);
    node.rotation = {q.x, q.y, q.z, q.w};
    jointNodes[j] = gltf.Node(std::move(node));
    // Undoes the joint's bind position, not its rest pose. With no turns in the bind pose, a
    // translation is the whole inverse.
    const Matrix4 inverseBind = Mirrored(glm::translate(Matrix4(1.0f), -figure.joints[j].position));
    inverseBinds.insert(inverseBinds.end(), glm::value_ptr(inverseBind), glm::value_ptr(inverseBind) + 16);
  }
  // A second pass, so that a parent may come after its child in the list.
  for (size_t j = 0; j < count; ++j) {
    const int parent = figure.joints[j].parent;
    if (parent >= 0) gltf.file.nodes[static_cast<size_t>(jointNodes[static_cast<size_t>(parent)])].children.push_back(jointNodes[j]);
  }
  tinygltf::Skin skin;
  skin.name = figure.name + "_skeleton";
  skin.joints = jointNodes;
  skin.skeleton = jointNodes[0];
  skin.inverseBindMatrices = gltf.Floats(inverseBinds, TINYGLTF_TYPE_MAT4, 16);
  gltf.file.skins.push_back(skin);

  // A clip needs at least one key, keys in rising time order, and a rotation for every joint in
  // each key.
  for (const ClipSpec& clip : figure.clips) {
    tinygltf::Animation animation;
    animation.name = clip.name;
    if (clip.groundSpeed > 0.0f) {
      tinygltf::Value::Object extras;
      extras["groundSpeed"] = tinygltf::Value(static_cast<double>(clip.groundSpeed));
      animation.extras = tinygltf::Value(extras);
    }
    std::vector<float> times;
    for (const FigureKey& key : clip.keys) times.push_back(key.time);
    const int input = gltf.Floats(times, TINYGLTF_TYPE_SCALAR, 1);
    {
      auto& accessor = gltf.file.accessors[static_cast<size_t>(input)];
      // The first and last keys serve as bounds, which holds only while the times rise.
      accessor.minValues = {times.front()};
      accessor.maxValues = {times.back()};
    }
    // Adds a sampler and the channel that uses it. All channels of a clip share the one `input`
    // list of times, so each output must hold one value per key.
    const auto channel = [&](int output, size_t joint, const char* pathName) {
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output = output;
      sampler.interpolation = "LINEAR";
      animation.samplers.push_back(sampler);
      tinygltf::AnimationChannel target;
      target.sampler = static_cast<int>(animation.samplers.size() - 1);
      target.target_node = jointNodes[joint];
      target.target_path = pathName;
      animation.channels.push_back(target);
    };
    std::vector<float> rootPositions;
    for (const FigureKey& key : clip.keys) {
      const Vector3 p = Mirrored(key.rootPosition);
      rootPositions.insert(rootPositions.end(), {p.x, p.y, p.z});
    }
    // Only the root moves; the other joints keep the offsets of their rest nodes and are merely
    // turned.
    channel(gltf.Floats(rootPositions, TINYGLTF_TYPE_VEC3, 3), 0, "translation");
    for (size_t j = 0; j < count; ++j) {
      std::vector<float> rotations;
      for (const FigureKey& key : clip.keys) {
        const Quaternion q = Mirrored(key.rotations[j]);
        rotations.insert(rotations.end(), {q.x, q.y, q.z, q.w});
      }
      channel(gltf.Floats(rotations, TINYGLTF_TYPE_VEC4, 4), j, "rotation");
    }
    gltf.file.animations.push_back(animation);
  }

  tinygltf::Node body;
  body.name = mesh.name;
  // The file has just one mesh and one skin, so both are index 0.
  body.mesh = 0;
  body.skin = 0;
  tinygltf::Node root;
  root.name = figure.name;
  root.children = {jointNodes[0], gltf.Node(std::move(body))};
  gltf.Write(path, gltf.Node(std::move(root)));
}

}  // namespace models
