#pragma once
#include <stdexcept>

namespace render {

// The front end cannot be used: no display, no usable GL context, a shader the driver
// rejects, a font that cannot be read. The message says which and why.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace render
