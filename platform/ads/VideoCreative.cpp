/*
 * Reads a video's description into elements with timed keys, and works out where an element stands
 * at a given second. Reading settles what PoseAt relies on: an element has at least one key, its
 * keys are in time order, and each key holds a full set of values because ReadKey fills the gaps
 * from the key before. PoseAt can then blend two neighbouring keys without looking further back.
 */
#include "platform/ads/VideoCreative.h"

#include <algorithm>

#include "platform/ads/ConfigObject.h"

namespace ads {
namespace {

constexpr double longestVideo = 120.0;

// A property a key leaves out keeps the value of the key before it.
Keyframe ReadKey(const ConfigObject& key, const Keyframe& before, double length) {
  key.RefuseOthers({"at", "position", "scale", "alpha", "fill", "ease"});
  Keyframe read;
  read.at = key.Number("at", 0.0, length);
  read.position = key.Pair("position", before.position);
  read.scale = static_cast<float>(key.Number("scale", 0.0, 100.0, before.scale));
  read.alpha = static_cast<float>(key.Number("alpha", 0.0, 1.0, before.alpha));
  read.fill = static_cast<float>(key.Number("fill", 0.0, 1.0, before.fill));
  // Unlike the other properties, the easing is not carried over: a key that leaves it out is
  // linear even after an eased one.
  read.ease = key.Choice<Keyframe::Ease>(
      "ease", {{"linear", Keyframe::Ease::Linear}, {"out", Keyframe::Ease::Out}, {"inOut", Keyframe::Ease::InOut}},
      Keyframe::Ease::Linear);
  return read;
}

VideoElement ReadElement(const ConfigObject& item, double length) {
  item.RefuseOthers({"box", "sprite", "size", "text", "fontSize", "align", "color", "from", "to", "keys"});
  VideoElement element;
  // Counts the kinds named: a box with a text gives 2 and an element with none gives 0, and both
  // are refused.
  const int kinds = item.Has("box") + item.Has("sprite") + item.Has("text");
  if (kinds != 1) item.Fail("box", "or \"sprite\" or \"text\": exactly one of them says what the element is");
  if (item.Has("box")) {
    element.kind = VideoElement::Kind::Box;
    element.size = item.Pair("box");
  } else if (item.Has("sprite")) {
    element.kind = VideoElement::Kind::Sprite;
    element.sprite = item.Text("sprite");
    element.size = item.Pair("size");
  } else {
    element.kind = VideoElement::Kind::Text;
    element.text = item.Text("text");
    element.fontSize = static_cast<int>(item.Number("fontSize", 8, 200));
    using Align = VideoElement::Align;
    element.align =
        item.Choice<Align>("align", {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}},
                           Align::Center);
  }
  element.color = item.Colour("color", engine::Color{});
  element.from = item.Number("from", 0.0, length, 0.0);
  // Needs `from` to be read first, as its lower limit; left out, the element stays until the video
  // ends.
  element.to = item.Number("to", element.from, length, length);
  // The first key has none before it, so it falls back on Keyframe's defaults: centred at 640, 360
  // with scale, alpha and fill at 1.
  Keyframe before;
  for (const ConfigObject& key : item.Items("keys")) {
    before = ReadKey(key, before, length);
    // Equal times are allowed and make the element jump, since PoseAt goes by the later of the two
    // from that moment on.
    if (!element.keys.empty() && before.at < element.keys.back().at) {
      key.Fail("at", "must not come before the key ahead of it");
    }
    element.keys.push_back(before);
  }
  if (element.keys.empty()) item.Fail("keys", "must hold at least one key");
  return element;
}

// Turns the share of time passed into the share of the way moved, keeping 0 and 1 as they are. At
// t = 0.25 Linear gives 0.25, Out about 0.58 and InOut about 0.16.
float Eased(float t, Keyframe::Ease ease) {
  switch (ease) {
    case Keyframe::Ease::Linear: return t;
    case Keyframe::Ease::Out: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Keyframe::Ease::InOut: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

VideoCreative ReadVideoCreative(const std::filesystem::path& file) {
  const ConfigObject root = ConfigObject::ReadFile(file);
  root.RefuseOthers({"lengthSeconds", "backgroundTop", "backgroundBottom", "elements"});
  VideoCreative video;
  video.file = file;
  video.lengthSeconds = root.Number("lengthSeconds", 1.0, longestVideo);
  video.backgroundTop = root.Colour("backgroundTop");
  // Without a bottom colour the top one serves for both, which gives a plain background.
  video.backgroundBottom = root.Colour("backgroundBottom", video.backgroundTop);
  for (const ConfigObject& item : root.Items("elements")) {
    video.elements.push_back(ReadElement(item, video.lengthSeconds));
  }
  return video;
}

std::optional<ElementPose> PoseAt(const VideoElement& element, double seconds) {
  if (seconds < element.from || seconds > element.to || element.keys.empty()) return std::nullopt;
  // Finds the first key later than `seconds`. Before the first key the pose holds at that key, and
  // from the last one on it holds at the last.
  const auto after = std::find_if(element.keys.begin(), element.keys.end(),
                                  [seconds](const Keyframe& key) { return key.at > seconds; });
  const Keyframe& last = after == element.keys.begin() ? *after : *(after - 1);
  if (after == element.keys.begin() || after == element.keys.end()) {
    return ElementPose{last.position, last.scale, last.alpha, last.fill};
  }
  const Keyframe& next = *after;
  // Here `last.at` <= `seconds` < `next.at`, so the divisor is above zero even where keys share a
  // time. With keys at 1 and 3 seconds and x going from 100 to 300, second 1.5 is a quarter of the
  // way: x is 150 when linear and about 216 with Out.
  const float t = Eased(static_cast<float>((seconds - last.at) / (next.at - last.at)), next.ease);
  return ElementPose{engine::Vector2(Mix(last.position.x, next.position.x, t), Mix(last.position.y, next.position.y, t)),
                     Mix(last.scale, next.scale, t), Mix(last.alpha, next.alpha, t), Mix(last.fill, next.fill, t)};
}

}  // namespace ads
