/*
 * Loads the version asset by its built-in name for reading; the save function ignores its argument
 * and only logs an error.
 */
#include "toolkit/utils/VersionUtils.h"

#include "engine/assets/BuiltIn.h"
#include "engine/core/Log.h"

namespace Varn::LumoToolkit {

VersionData* VersionUtils::GetVersionData() {
  return engine::BuiltIn::Load<VersionData>(VersionDataPath);
}

void VersionUtils::SaveVersionData(const VersionData& version) {
  (void)version;
  engine::Log::Error(
      "SaveVersionData should be called only in editor (nothing done outside editor)");
}

}  // namespace Varn::LumoToolkit
