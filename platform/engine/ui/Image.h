#pragma once
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

// A picture (a named sprite of the content), or a plain coloured rect without one.
class Image : public Graphic {
 public:
  std::string sprite;
  bool preserveAspect = false;

  // How much of the picture is shown, from 0 (nothing) to 1 (all); values outside are clamped.
  float fillAmount() const;
  void SetFillAmount(float amount);

 private:
  float fill = 1.0f;

  static const Registration<Image> registration;
};

}  // namespace engine
