/*
 * Describes the asset type with an empty field list of its own.
 */
#include "toolkit/utils/DirectoryTextureImportConf.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(DirectoryTextureImportConf, engine::Asset) {}
