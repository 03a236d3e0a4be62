/*
 * Chooses the camera that draws and builds the matrices that take world positions to its view and
 * on to clip space. Awake repairs unusable settings once; ProjectionMatrix then reads the fields
 * as they stand.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

const Registration<Camera> registration("Camera", [](TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
});

}  // namespace

Camera* Camera::Main(const World& world) {
  const std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  for (Camera* camera : cameras) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

Matrix4 Camera::ViewMatrix() const {
  const Matrix4 placement =
      glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The placement takes camera space to world space, so its inverse goes the other way.
  return glm::inverse(placement);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  constexpr float referenceAspect = Canvas::referenceWidth / Canvas::referenceHeight;
  // Zero, negative and NaN aspects become a square view, which keeps the division below valid.
  if (!(aspect > 0.0f)) aspect = 1.0f;
  float vertical = glm::radians(fieldOfView);
  // For 60 degrees and a square view, tan 30° × 16/9 is about 1.026, so the vertical angle widens
  // to about 91.5 degrees.
  if (aspect < referenceAspect) {
    // tan(horizontal / 2) = tan(vertical / 2) × aspect, held at the reference shape's.
    vertical = 2.0f * std::atan(std::tan(vertical * 0.5f) * referenceAspect / aspect);
  }
  return glm::perspectiveLH_NO(vertical, aspect, nearClipPlane, farClipPlane);
}

void Camera::Awake() {
  const std::string where = "Camera on \"" + gameObject().Path() + "\": ";
  // Negated so that NaN, which fails both comparisons, is replaced as well.
  if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) {
    Log(where + "fieldOfView " + std::to_string(fieldOfView) + " is outside 1 to 179 degrees; using 60");
    fieldOfView = 60.0f;
  }
  if (!(nearClipPlane > 0.0f)) {
    Log(where + "nearClipPlane " + std::to_string(nearClipPlane) + " must be above 0; using 0.3");
    nearClipPlane = 0.3f;
  }
  // Must follow the near plane's repair, as it compares with and scales that value: a near plane
  // of 0.3 gives 300.
  if (!(farClipPlane > nearClipPlane)) {
    Log(where + "farClipPlane " + std::to_string(farClipPlane) + " must lie beyond nearClipPlane; using " +
        std::to_string(nearClipPlane * 1000.0f));
    farClipPlane = nearClipPlane * 1000.0f;
  }
}

}  // namespace engine
