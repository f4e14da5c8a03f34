#pragma once

#include <string>

#include "engine/assets/RecordJson.h"

namespace Varn::LumoToolkit::Persistence {

/// What a SavedDataController hands to the save writer of a record of type T, unless it has a
/// copy of its own: the record's text, made on the main thread when the copy is taken (the
/// plain-record JSON, engine::RecordToJson). The writer's thread only copies the text out.
template <class T>
class RecordTextCopy {
 public:
  /// Main thread.
  void CopyFrom(const T& record) { text_ = engine::RecordToJson(record); }
  /// The writer's thread.
  void WriteText(std::string& text) const { text = text_; }

 private:
  std::string text_;
};

}  // namespace Varn::LumoToolkit::Persistence
