#include "toolkit/utils/DirectoryTextureImportConf.h"

ENGINE_FIELDS(DirectoryTextureImportConf, engine::Asset) {}
