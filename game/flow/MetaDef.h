#pragma once

#include "engine/assets/Asset.h"

/// A configuration asset with no fields; the app controller holds one.
class MetaDef : public engine::Asset {};
