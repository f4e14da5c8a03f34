#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"

/// Texture import settings of an assets folder, for the authoring tools; empty, and nothing
/// reads it at run time. Registered so that content naming it loads.
class DirectoryTextureImportConf : public engine::Asset {
  ENGINE_TYPE(DirectoryTextureImportConf)
};
