#pragma once

#include <string>

/// The player's A/B cohort as the game keeps it between runs; empty until one is drawn.
struct ABCohortData {
  std::string cohort;
};
