#pragma once

#include "engine/math/Math.h"

/// A consumer of touch input. Screen positions are pixels from the bottom-left corner, y up,
/// with z = 0.
class IInputsListener {
 public:
  virtual ~IInputsListener() = default;
  virtual void InputDown(engine::Vec3 screenPosition) = 0;
  virtual void InputMove(engine::Vec3 screenPosition) = 0;
  virtual void InputUp() = 0;
  virtual void InputCancel() = 0;
};
