/*
 * Turns a glTF file into an engine Model: tinygltf parses it, then Reader checks the result and
 * converts it to the engine's left-handed space. Reader works in a fixed order because each stage
 * leaves tables for later ones: node parents, the one skin in use, the skeleton, the meshes, the
 * animations, and last the bounds and levels of detail. All vertices go into one shared mesh, and
 * AccessorReader does the reading from the file's binary buffers. Problems found on the way are
 * thrown as ModelFileError, to which ReadModelFile adds the path.
 */
#include "platform/engine/ModelFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>

#include "platform/engine/GltfConventions.h"
#include "platform/engine/MeshClustering.h"
#include "platform/engine/SkeletonPose.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw ModelFileError(what); }

using gltf::Mirrored;
using gltf::ToSrgb;

// The elements of one accessor, read as numbers whatever their stored type.
class AccessorReader {
 public:
  // Follows the chain from accessor to view to buffer once, with `what` naming the data in error
  // messages. Float does no range checks of its own, so callers must keep the element below size()
  // and the component below `components`. The reader keeps a pointer into the file's buffer, so
  // the file has to outlive it.
  AccessorReader(const tinygltf::Model& file, int index, int components, const std::string& what) {
    if (index < 0 || index >= static_cast<int>(file.accessors.size())) Fail(what + ": no such accessor");
    const tinygltf::Accessor& accessor = file.accessors[static_cast<size_t>(index)];
    if (accessor.sparse.isSparse) Fail(what + ": sparse accessors are not supported");
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components) {
      Fail(what + ": expected " + std::to_string(components) + " components an element");
    }
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(file.bufferViews.size())) {
      Fail(what + ": no buffer view");
    }
    const tinygltf::BufferView& view = file.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(file.buffers.size())) Fail(what + ": no buffer");
    const std::vector<unsigned char>& buffer = file.buffers[static_cast<size_t>(view.buffer)].data;
    type = accessor.componentType;
    normalized = accessor.normalized;
    count = accessor.count;
    componentCount = components;
    componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(type));
    stride = accessor.ByteStride(view);
    if (componentSize <= 0 || stride <= 0) Fail(what + ": unknown component type");
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride: three float positions at a
    // stride of 32 need 2 * 32 + 12 = 76 bytes. An empty accessor is handled apart because count -
    // 1 would wrap around.
    const size_t needed = count == 0 ? 0 : (count - 1) * static_cast<size_t>(stride) + components * componentSize;
    if (start + needed > view.byteOffset + view.byteLength || view.byteOffset + view.byteLength > buffer.size()) {
      Fail(what + ": reaches past the end of its buffer");
    }
    data = buffer.data() + start;
  }

  size_t size() const { return count; }

  // Multi-byte values are copied out with memcpy because an element may lie at an address that is
  // not aligned for its type. Normalized integers become fractions, so an unsigned byte of 255
  // reads as 1; others keep their plain value.
  float Float(size_t element, int component) const {
    const unsigned char* at = data + element * static_cast<size_t>(stride) + component * componentSize;
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *at / 255.0f : *at;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? value / 65535.0f : value;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return static_cast<float>(value);
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto value = static_cast<std::int8_t>(*at);
        // The lowest value, -128, would give slightly less than -1, so the result is clamped.
        return normalized ? std::max(value / 127.0f, -1.0f) : value;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? std::max(value / 32767.0f, -1.0f) : value;
      }
      default:
        return 0.0f;
    }
  }
  std::uint32_t Index(size_t element) const {
    if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) return 0;
    return static_cast<std::uint32_t>(Float(element, 0));
  }
  Vector3 Vec3(size_t element) const { return {Float(element, 0), Float(element, 1), Float(element, 2)}; }
  glm::vec4 Vec4(size_t element) const {
    return {Float(element, 0), Float(element, 1), Float(element, 2), Float(element, 3)};
  }

 private:
  const unsigned char* data = nullptr;
  size_t count = 0;
  int type = 0;
  int componentCount = 0;
  int componentSize = 0;
  int stride = 0;
  bool normalized = false;
};

// A full matrix takes precedence over separate translation, rotation and scale. glTF and glm both
// store matrices column by column, so the numbers copy straight across. Parts the node leaves out
// keep the identity defaults of JointPose.
Matrix4 LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  JointPose pose;
  if (node.translation.size() == 3) {
    pose.translation = Vector3(node.translation[0], node.translation[1], node.translation[2]);
  }
  if (node.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
    pose.rotation = glm::normalize(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                              static_cast<float>(node.rotation[1]),
                                              static_cast<float>(node.rotation[2])));
  }
  if (node.scale.size() == 3) pose.scale = Vector3(node.scale[0], node.scale[1], node.scale[2]);
  return PoseMatrix(pose);
}

// Skew and perspective are dropped, since a JointPose has no place for them.
JointPose Decomposed(const Matrix4& m) {
  JointPose pose;
  Vector3 skew;
  glm::vec4 perspective;
  glm::decompose(m, pose.scale, pose.rotation, pose.translation, skew, perspective);
  pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

// Only a boolean true counts; a missing entry, a number or a string leaves the surface untinted.
bool Tinted(const tinygltf::Value& extras) {
  return extras.IsObject() && extras.Has("tinted") && extras.Get("tinted").IsBool() &&
         extras.Get("tinted").Get<bool>();
}

class Reader {
 public:
  Reader(const tinygltf::Model& file, std::string name) : file(file) { model.name = std::move(name); }

  // The order of calls matters: ReadSkeleton climbs `parents`, AddNode needs skinIndex to choose a
  // placement and jointOfSlot to bind vertices, and ReadAnimations finds joints through
  // jointNodes. Finish moves the model out, so a Reader can be read once.
  Model Read() {
    FindParents();
    // A file that names no default scene gets its first one. If that scene does not exist either,
    // every node without a parent serves as a root.
    const int sceneIndex = file.defaultScene >= 0 ? file.defaultScene : 0;
    std::vector<int> roots;
    if (sceneIndex < static_cast<int>(file.scenes.size())) {
      roots = file.scenes[static_cast<size_t>(sceneIndex)].nodes;
    } else {
      for (int i = 0; i < static_cast<int>(file.nodes.size()); ++i) {
        if (parents[static_cast<size_t>(i)] < 0) roots.push_back(i);
      }
    }
    FindSkin(roots);
    if (skinIndex >= 0) ReadSkeleton();
    for (const int root : roots) AddNode(root, Matrix4(1.0f), 0);
    if (mesh.vertices.empty()) Fail("no triangles in the default scene");
    if (skinIndex >= 0) ReadAnimations();
    return Finish();
  }

 private:
  // Node numbers come straight from the file, so they are checked here on lookup. FindParents and
  // ReadSkeleton also call this for the check alone, before they use a number as an index
  // themselves.
  const tinygltf::Node& NodeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(file.nodes.size())) Fail("a node " + std::to_string(index) + " that does not exist");
    return file.nodes[static_cast<size_t>(index)];
  }

  std::string NodeName(int index) const {
    const std::string& name = NodeAt(index).name;
    return name.empty() ? "node " + std::to_string(index) : "node \"" + name + "\"";
  }

  // Fills `parents` with each node's parent, -1 marking a node without one. Refusing a second
  // parent leaves a single path to follow when ReadSkeleton climbs from a joint.
  void FindParents() {
    parents.assign(file.nodes.size(), -1);
    for (int i = 0; i < static_cast<int>(file.nodes.size()); ++i) {
      for (const int child : file.nodes[static_cast<size_t>(i)].children) {
        NodeAt(child);
        if (parents[static_cast<size_t>(child)] >= 0) Fail(NodeName(child) + " has two parents");
        parents[static_cast<size_t>(child)] = i;
      }
    }
  }

  // Walks the nodes under the roots and sets skinIndex from those that have both a mesh and a
  // skin. They must all name the same skin because a Model holds one skeleton. For a static model
  // skinIndex stays -1, which the later stages test.
  void FindSkin(const std::vector<int>& roots) {
    std::function<void(int, int)> visit = [&](int index, int depth) {
      // Children that lead back to an ancestor would recurse until the stack ran out; the limit
      // turns that into an error.
      if (depth > 256) Fail("nodes nested deeper than 256 (a cycle?)");
      const tinygltf::Node& node = NodeAt(index);
      if (node.mesh >= 0 && node.skin >= 0) {
        if (skinIndex >= 0 && skinIndex != node.skin) Fail("more than one skin");
        if (node.skin >= static_cast<int>(file.skins.size())) Fail(NodeName(index) + ": no such skin");
        skinIndex = node.skin;
      }
      for (const int child : node.children) visit(child, depth + 1);
    };
    for (const int root : roots) visit(root, 0);
  }

  // The skin's joints, parents first, with their rest pose and bind matrices.
  void ReadSkeleton() {
    const tinygltf::Skin& skin = file.skins[static_cast<size_t>(skinIndex)];
    if (skin.joints.empty()) Fail("skin without joints");
    // A vertex stores its joint numbers in single bytes, so the count has to fit that range.
    if (skin.joints.size() > 255) Fail("more than 255 joints");
    std::map<int, int> skinSlot;
    for (int i = 0; i < static_cast<int>(skin.joints.size()); ++i) {
      NodeAt(skin.joints[static_cast<size_t>(i)]);
      skinSlot[skin.joints[static_cast<size_t>(i)]] = i;
    }
    // Identity stands in when the skin gives no inverse bind matrices.
    std::vector<Matrix4> inverseBinds(skin.joints.size(), Matrix4(1.0f));
    if (skin.inverseBindMatrices >= 0) {
      const AccessorReader reader(file, skin.inverseBindMatrices, 16, "the skin's inverse bind matrices");
      if (reader.size() < skin.joints.size()) Fail("fewer inverse bind matrices than joints");
      for (size_t i = 0; i < skin.joints.size(); ++i) {
        for (int k = 0; k < 16; ++k) glm::value_ptr(inverseBinds[i])[k] = reader.Float(i, k);
      }
    }
    // Parents first: a joint is listed once its parent joint is.
    std::vector<int> order;
    std::vector<bool> placed(skin.joints.size(), false);
    // Each pass lists the joints whose parent is already listed or is not a joint of this skin.
    // With slot 0 under slot 2, slot 1 under slot 0 and slot 2 a root, the first pass lists 2 and
    // the second lists 0 and then 1, giving the order 2, 0, 1. A pass that lists nothing means the
    // rest wait on each other, and without the check below the loop would never end.
    while (order.size() < skin.joints.size()) {
      const size_t before = order.size();
      for (int i = 0; i < static_cast<int>(skin.joints.size()); ++i) {
        if (placed[static_cast<size_t>(i)]) continue;
        const int parentNode = parents[static_cast<size_t>(skin.joints[static_cast<size_t>(i)])];
        const auto parentSlot = skinSlot.find(parentNode);
        if (parentSlot == skinSlot.end() || placed[static_cast<size_t>(parentSlot->second)]) {
          placed[static_cast<size_t>(i)] = true;
          order.push_back(i);
        }
      }
      if (order.size() == before) Fail("the skin's joints form a cycle");
    }
    // Inverts `order`: vertices name joints by slot in the skin, the model by place in the list.
    // The order 2, 0, 1 gives jointOfSlot 1, 2, 0, so a vertex bound to slot 0 ends up on joint 1.
    jointOfSlot.assign(skin.joints.size(), 0);
    for (int position = 0; position < static_cast<int>(order.size()); ++position) {
      jointOfSlot[static_cast<size_t>(order[static_cast<size_t>(position)])] = position;
    }
    for (const int slot : order) {
      const int node = skin.joints[static_cast<size_t>(slot)];
      Joint joint;
      joint.name = NodeAt(node).name.empty() ? "joint " + std::to_string(slot) : NodeAt(node).name;
      const int parentNode = parents[static_cast<size_t>(node)];
      const auto parentSlot = skinSlot.find(parentNode);
      Matrix4 rest = LocalMatrix(NodeAt(node));
      if (parentSlot != skinSlot.end()) {
        // The parent came earlier in `order`, so this number is lower than the joint's own, as the
        // parents-first rule of Joint requires.
        joint.parent = jointOfSlot[static_cast<size_t>(parentSlot->second)];
      } else {
        // A root joint under plain nodes: their placement becomes part of its rest pose.
        for (int above = parentNode; above >= 0; above = parents[static_cast<size_t>(above)]) {
          // Each ancestor multiplies from the left, so the nearest one applies first and the
          // outermost last.
          rest = LocalMatrix(NodeAt(above)) * rest;
        }
      }
      const JointPose pose = Decomposed(Mirrored(rest));
      joint.translation = pose.translation;
      joint.rotation = pose.rotation;
      joint.scale = pose.scale;
      joint.inverseBind = Mirrored(inverseBinds[static_cast<size_t>(slot)]);
      // Taken before the push_back, the size is the number this joint is about to get. It equals
      // the joint's place in `order` and so agrees with jointOfSlot.
      jointNodes[node] = static_cast<int>(model.joints.size());
      model.joints.push_back(std::move(joint));
    }
  }

  // Adds the meshes of a node and all its descendants, handing each child the product of the
  // matrices above it. These matrices stay in the file's own space; AddMesh does the mirroring.
  void AddNode(int index, const Matrix4& parentWorld, int depth) {
    if (depth > 256) Fail("nodes nested deeper than 256 (a cycle?)");
    const tinygltf::Node& node = NodeAt(index);
    const Matrix4 world = parentWorld * LocalMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(file.meshes.size())) Fail(NodeName(index) + ": no such mesh");
      // Once a skin is in use, every mesh must be bound to it, because AddMesh then expects joints
      // and weights on each primitive.
      if (skinIndex >= 0 && node.skin != skinIndex) Fail(NodeName(index) + ": a mesh without the model's skin");
      // A skinned mesh is placed by its joints alone.
      AddMesh(file.meshes[static_cast<size_t>(node.mesh)], skinIndex >= 0 ? Matrix4(1.0f) : world);
    }
    for (const int child : node.children) AddNode(child, world, depth + 1);
  }

  // Appends every primitive of one glTF mesh to the shared `mesh`, baking the placement into
  // positions and normals. Material colours go into the vertices too, so primitives with different
  // materials can share one triangle list.
  void AddMesh(const tinygltf::Mesh& source, const Matrix4& placement) {
    const std::string what = "mesh \"" + source.name + "\"";
    const Matrix4 engineSpace = Mirrored(placement);
    // The inverse transpose keeps normals perpendicular to their surface when the placement scales
    // the axes unevenly; the placement's own matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(engineSpace)));
    // The mirroring and any mirror in the placement turn faces inside out unless the
    // corners are taken the other way round.
    const bool flipWinding = glm::determinant(glm::mat3(placement)) > 0.0f;
    for (const tinygltf::Primitive& primitive : source.primitives) {
      // A mode of -1 means the file left it out, and glTF's default is a triangle list.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        Fail(what + ": only triangle lists are supported");
      }
      const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
      };
      if (attribute("POSITION") < 0) Fail(what + ": a primitive without positions");
      if (attribute("NORMAL") < 0) Fail(what + ": a primitive without normals");
      const AccessorReader positions(file, attribute("POSITION"), 3, what + " positions");
      const AccessorReader normals(file, attribute("NORMAL"), 3, what + " normals");
      if (normals.size() != positions.size()) Fail(what + ": normals and positions differ in number");
      Color color;
      bool tinted = false;
      if (primitive.material >= 0) {
        if (primitive.material >= static_cast<int>(file.materials.size())) Fail(what + ": no such material");
        const tinygltf::Material& material = file.materials[static_cast<size_t>(primitive.material)];
        const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4) {
          // glTF base colour factors are linear, so the three colour channels are converted while
          // alpha is taken as it is.
          color = Color{ToSrgb(static_cast<float>(factor[0])), ToSrgb(static_cast<float>(factor[1])),
                        ToSrgb(static_cast<float>(factor[2])), static_cast<float>(factor[3])};
        }
        tinted = Tinted(material.extras);
      }
      // Indices in the file count from the start of their own primitive, so this offset is added
      // to them: with 24 vertices already in the mesh, index 5 becomes 29.
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (size_t i = 0; i < positions.size(); ++i) {
        MeshVertex vertex;
        vertex.position = Vector3(engineSpace * glm::vec4(Mirrored(positions.Vec3(i)), 1.0f));
        vertex.normal = glm::normalize(normalMatrix * Mirrored(normals.Vec3(i)));
        vertex.color = color;
        vertex.tint = tinted ? 1.0f : 0.0f;
        mesh.vertices.push_back(vertex);
      }
      if (attribute("COLOR_0") >= 0) {
        // Vertex colours come with or without alpha, and the accessor's type decides how many
        // components to read.
        const int type = file.accessors[static_cast<size_t>(std::max(attribute("COLOR_0"), 0))].type;
        const AccessorReader colors(file, attribute("COLOR_0"), type == TINYGLTF_TYPE_VEC3 ? 3 : 4, what + " colours");
        // Vertex colours multiply the material's colour set above. If the two counts differ, extra
        // colours are ignored and vertices without one keep the material's colour.
        for (size_t i = 0; i < std::min(colors.size(), positions.size()); ++i) {
          Color& c = mesh.vertices[base + i].color;
          c.r *= ToSrgb(colors.Float(i, 0));
          c.g *= ToSrgb(colors.Float(i, 1));
          c.b *= ToSrgb(colors.Float(i, 2));
          if (type != TINYGLTF_TYPE_VEC3) c.a *= colors.Float(i, 3);
        }
      }
      if (skinIndex >= 0) AddWeights(primitive, attribute("JOINTS_0"), attribute("WEIGHTS_0"), base, what);
      std::vector<std::uint32_t> corners;
      if (primitive.indices >= 0) {
        const AccessorReader indices(file, primitive.indices, 1, what + " indices");
        for (size_t i = 0; i < indices.size(); ++i) {
          const std::uint32_t index = indices.Index(i);
          // Checked before the offset is added, so that a primitive cannot reach into the vertices
          // of another.
          if (index >= positions.size()) Fail(what + ": an index past the last vertex");
          corners.push_back(base + index);
        }
      } else {
        // Without indices, each run of three vertices is a triangle.
        for (size_t i = 0; i < positions.size(); ++i) corners.push_back(base + static_cast<std::uint32_t>(i));
      }
      // The loop below reads three corners at a time and relies on this.
      if (corners.size() % 3 != 0) Fail(what + ": a triangle list whose length is no multiple of 3");
      for (size_t i = 0; i < corners.size(); i += 3) {
        // With an unmirrored placement the conversion is the only mirror, so corners 0, 1, 2 are
        // stored as 0, 2, 1. A placement that itself mirrors, with a negative determinant, cancels
        // it and the order stays.
        mesh.indices.insert(mesh.indices.end(), {corners[i], flipWinding ? corners[i + 2] : corners[i + 1],
                                                 flipWinding ? corners[i + 1] : corners[i + 2]});
      }
    }
  }

  // Binds the vertices of the primitive AddMesh has just appended, from `base` to the end of the
  // mesh. It must run before another primitive is added, since the count is taken from the mesh's
  // size.
  void AddWeights(const tinygltf::Primitive&, int jointsAccessor, int weightsAccessor, std::uint32_t base,
                  const std::string& what) {
    if (jointsAccessor < 0 || weightsAccessor < 0) Fail(what + ": a skinned primitive without joints and weights");
    const AccessorReader joints(file, jointsAccessor, 4, what + " joints");
    const AccessorReader weights(file, weightsAccessor, 4, what + " weights");
    const size_t count = mesh.vertices.size() - base;
    if (joints.size() != count || weights.size() != count) Fail(what + ": joints or weights missing for some vertices");
    for (size_t i = 0; i < count; ++i) {
      MeshVertex& vertex = mesh.vertices[base + i];
      // Negative weights are cut to zero and the rest scaled to sum to 1: 2, 1, 1, 0 becomes 0.5,
      // 0.25, 0.25, 0. If nothing is left, the vertex follows its first joint alone rather than
      // dividing by zero.
      glm::vec4 w = glm::max(weights.Vec4(i), glm::vec4(0.0f));
      const float sum = w.x + w.y + w.z + w.w;
      w = sum > 0.0f ? w / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
      for (int k = 0; k < 4; ++k) {
        // The slot is checked even where its weight is zero, because it indexes jointOfSlot either
        // way.
        const auto slot = static_cast<size_t>(joints.Float(i, k));
        if (slot >= jointOfSlot.size()) Fail(what + ": a vertex bound to a joint the skin does not have");
        vertex.joints[static_cast<size_t>(k)] = static_cast<std::uint8_t>(jointOfSlot[slot]);
      }
      vertex.weights = w;
    }
  }

  // Builds one clip for each animation in the file, gathering all channels that move the same
  // joint into one JointTrack. An animation that moves no joint of the skeleton still gives a
  // clip, with no tracks and a duration of 0.
  void ReadAnimations() {
    for (size_t a = 0; a < file.animations.size(); ++a) {
      const tinygltf::Animation& animation = file.animations[a];
      AnimationClip clip;
      clip.name = animation.name.empty() ? "animation " + std::to_string(a) : animation.name;
      const std::string what = "animation \"" + clip.name + "\"";
      if (animation.extras.IsObject() && animation.extras.Has("groundSpeed") &&
          animation.extras.Get("groundSpeed").IsNumber()) {
        clip.groundSpeed = static_cast<float>(animation.extras.Get("groundSpeed").GetNumberAsDouble());
      }
      std::map<int, size_t> trackOfJoint;
      for (const tinygltf::AnimationChannel& channel : animation.channels) {
        const auto joint = jointNodes.find(channel.target_node);
        if (joint == jointNodes.end() || channel.target_path == "weights") continue;  // not part of the skeleton
        if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size())) {
          Fail(what + ": no such sampler");
        }
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
        // The current number of tracks is the place a new one will take. For a joint seen before,
        // try_emplace leaves the stored place alone, so its rotation channel joins the track its
        // translation channel started.
        auto [slot, added] = trackOfJoint.try_emplace(joint->second, clip.tracks.size());
        if (added) {
          clip.tracks.emplace_back();
          clip.tracks.back().joint = joint->second;
        }
        // Taken only after emplace_back, which may move the tracks in memory.
        JointTrack& track = clip.tracks[slot->second];
        const AccessorReader times(file, sampler.input, 1, what + " key times");
        const bool rotation = channel.target_path == "rotation";
        const AccessorReader values(file, sampler.output, rotation ? 4 : 3, what + " key values");
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        if (values.size() != times.size() * (cubic ? 3 : 1)) Fail(what + ": key times and values differ in number");
        // A cubic spline stores three values a key: the tangent in, the value itself and the
        // tangent out. Only the middle one is kept, so key 2 reads element 7, and the curve is
        // played as linear keyframes.
        const auto keyValue = [&](size_t key) { return cubic ? key * 3 + 1 : key; };
        std::vector<float> keyTimes;
        for (size_t k = 0; k < times.size(); ++k) {
          keyTimes.push_back(times.Float(k, 0));
          // Equal times are allowed; only a step backwards is refused.
          if (k > 0 && keyTimes[k] < keyTimes[k - 1]) Fail(what + ": key times out of order");
          // The clip lasts until the latest key of any of its channels.
          clip.duration = std::max(clip.duration, keyTimes[k]);
        }
        const bool step = sampler.interpolation == "STEP";
        if (rotation) {
          track.rotation = {keyTimes, {}, step};
          for (size_t k = 0; k < times.size(); ++k) {
            const glm::vec4 q = values.Vec4(keyValue(k));
            // The accessor gives x, y, z, w and the constructor wants w first. Mirroring here
            // matches what ReadSkeleton did to the rest pose, so keys and rest pose share one
            // space.
            track.rotation.values.push_back(glm::normalize(Mirrored(Quaternion(q.w, q.x, q.y, q.z))));
          }
        } else if (channel.target_path == "translation" || channel.target_path == "scale") {
          KeyTrack<Vector3>& keys = channel.target_path == "translation" ? track.translation : track.scale;
          keys = {keyTimes, {}, step};
          for (size_t k = 0; k < times.size(); ++k) {
            const Vector3 v = values.Vec3(keyValue(k));
            // A scale is a set of factors along the axes, with no direction to mirror.
            keys.values.push_back(channel.target_path == "translation" ? Mirrored(v) : v);
          }
        }
      }
      model.clips.push_back(std::move(clip));
    }
  }

  // Computes the bounds, builds the levels of detail and hands the model over. Read has already
  // refused an empty mesh, so the box below always closes around at least one vertex.
  Model Finish() {
    Vector3 low(INFINITY), high(-INFINITY);
    if (model.skinned()) {
      // Copied before the loop below moves the vertices: the skin must stay as built for the
      // animator, while `mesh` is posed at rest for the bounds and the unanimated level of detail.
      model.skin = mesh;
      std::vector<Matrix4> palette;
      SkinMatrices(model, RestPose(model), palette);
      for (MeshVertex& vertex : mesh.vertices) {
        vertex.position = SkinPoint(vertex, palette);
        vertex.normal = SkinNormal(vertex, palette);
      }
    }
    for (const MeshVertex& vertex : mesh.vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    // The centre is the middle of the bounding box and the radius reaches the farthest vertex from
    // it. For a cube of side 2 that is the square root of 3, about 1.73.
    model.boundsCenter = (low + high) * 0.5f;
    for (const MeshVertex& vertex : mesh.vertices) {
      model.boundsRadius = std::max(model.boundsRadius, glm::distance(model.boundsCenter, vertex.position));
    }
    // Limbs reach out of the rest pose's sphere as they move; a body lying on the ground
    // lies within twice its height of where it stood.
    if (model.skinned()) model.boundsRadius *= 2.0f;
    // A static model far off is drawn from coarser copies, where they spare enough triangles
    // (a software renderer shades every corner it is given); a skinned one keeps its skin.
    std::vector<MeshLod> coarser;
    if (!model.skinned() && model.boundsRadius > 0.0f) {
      // This counts indices, three to a triangle, which leaves the ratio below unchanged.
      size_t triangles = mesh.indices.size();
      for (const auto& [cellsAcross, minimumPixels] : {std::pair{8.0f, 14.0f}, std::pair{4.0f, 0.0f}}) {
        // The cell is the sphere's diameter divided by the cells across: a radius of 2 metres
        // gives cells of 0.5 metres, then of 1 metre. Both copies are made from the full mesh, not
        // from each other.
        MeshData copy = ClusterVertices(mesh, 2.0f * model.boundsRadius / cellsAcross);
        // A copy is kept only if it has at most 70% of the indices of the last level kept. From
        // 3000 indices the first copy may have up to 2100; if it has 1500, the second may have up
        // to 1050. A rejected copy leaves the measure as it was.
        if (copy.indices.empty() || copy.indices.size() * 10 > triangles * 7) continue;
        triangles = copy.indices.size();
        coarser.push_back(MeshLod{std::move(copy), minimumPixels});
      }
    }
    // The full mesh is moved away here, so the copies had to be made first. They waited in
    // `coarser` because the list runs finest first.
    model.lods.push_back(MeshLod{std::move(mesh), coarser.empty() ? 0.0f : 40.0f});
    for (MeshLod& lod : coarser) model.lods.push_back(std::move(lod));
    // The last level has to serve every smaller size. With both copies kept the limits are 40, 14
    // and 0; with only the first kept, its 14 becomes 0 here.
    model.lods.back().minimumPixels = 0.0f;
    // `model` is a member, so without the explicit move it would be copied.
    return std::move(model);
  }

  // Held by reference, so the parsed file must outlive the Reader.
  const tinygltf::Model& file;
  Model model;
  MeshData mesh;
  // The parent of each node by node number, or -1.
  std::vector<int> parents;
  int skinIndex = -1;
  // From a joint's slot in the skin to its number in model.joints.
  std::vector<int> jointOfSlot;
  // From a node's number to its joint's number in model.joints, for the nodes that are joints.
  std::map<int, int> jointNodes;
};

}  // namespace

// Reads the model at `path` and gives it `name`. It either returns a complete model or throws;
// warnings from the loader are dropped.
Model ReadModelFile(const std::filesystem::path& path, const std::string& name) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model file;
  std::string error, warning;
  // Only this exact, lower-case extension selects the binary reader; anything else is parsed as
  // text glTF.
  const bool binary = path.extension() == ".glb";
  const bool read = binary ? loader.LoadBinaryFromFile(&file, &error, &warning, path.string())
                           : loader.LoadASCIIFromFile(&file, &error, &warning, path.string());
  if (!read) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    throw ModelFileError(path.string() + ": " + (error.empty() ? "not a glTF file" : error));
  }
  try {
    return Reader(file, name).Read();
  } catch (const ModelFileError& failure) {
    // Reader does not know the path, so its message is thrown again with the path in front.
    throw ModelFileError(path.string() + ": " + failure.what());
  }
}

}  // namespace engine
