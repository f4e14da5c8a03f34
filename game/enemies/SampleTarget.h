#pragma once

#include "engine/core/Component.h"

/// A marker counted by the core controller when a target is hit.
class SampleTarget : public engine::Component {};
