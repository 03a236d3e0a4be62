#pragma once
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ads {

// Where an element is at one moment of the video. Between two keys every property moves from
// the first key's value to the second's, along the second key's easing.
struct Keyframe {
  enum class Ease { Linear, Out, InOut };
  double at = 0.0;  // seconds into the video
  engine::Vector2 position{640.0f, 360.0f};  // centre, in the 1280 × 720 reference frame
  float scale = 1.0f;
  float alpha = 1.0f;
  float fill = 1.0f;  // the part shown from the left, for bars that fill
  Ease ease = Ease::Linear;
};

// One thing on screen: a box of colour, a built-in sprite (the UI's gun silhouettes, stars,
// icons) or a line of text, shown from `from` to `to` seconds (both included) and moved by its
// keys.
struct VideoElement {
  enum class Kind { Box, Sprite, Text };
  // Which side of a text its position holds; the middle of it for the other kinds.
  enum class Align { Left, Center, Right };
  Kind kind = Kind::Box;
  Align align = Align::Center;
  std::string sprite;         // Sprite
  std::string text;           // Text
  int fontSize = 0;           // Text, in reference pixels
  engine::Vector2 size{0.0f};  // Box and Sprite, in reference pixels
  engine::Color color;
  double from = 0.0;
  double to = std::numeric_limits<double>::infinity();
  std::vector<Keyframe> keys;  // at least one, in time order
};

// The element as it is drawn at one moment.
struct ElementPose {
  engine::Vector2 position{0.0f};
  float scale = 1.0f;
  float alpha = 1.0f;
  float fill = 1.0f;
};

// A video the network serves: a few seconds of animation of the game's own making, described
// in a file of content/ads/videos/ (the format is in README.md).
struct VideoCreative {
  std::filesystem::path file;
  double lengthSeconds = 0.0;
  engine::Color backgroundTop;
  engine::Color backgroundBottom;
  std::vector<VideoElement> elements;  // drawn in this order, the last on top
};

// Throws ConfigError naming the file and the field.
VideoCreative ReadVideoCreative(const std::filesystem::path& file);

// The element at `seconds` into the video; nullopt while it is not on screen.
std::optional<ElementPose> PoseAt(const VideoElement& element, double seconds);

}  // namespace ads
