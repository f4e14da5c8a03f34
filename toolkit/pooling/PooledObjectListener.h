#pragma once

namespace Varn::LumoToolkit {

/// Implemented by components of a pooled copy that need to know when the copy is handed out
/// (OnReset) and given back (OnRelease). Only listeners on active parts of the copy are called.
class PooledObjectListener {
 public:
  virtual ~PooledObjectListener() = default;
  /// The copy has just gone back to its pool (it is inactive already).
  virtual void OnRelease() = 0;
  /// The copy has just been taken from its pool (placed and activated as asked).
  virtual void OnReset() = 0;
};

}  // namespace Varn::LumoToolkit
