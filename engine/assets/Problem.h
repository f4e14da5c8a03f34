#pragma once

#include <string>
#include <vector>

namespace engine {

/// One fault found in content: the file (relative to the assets root), where in it (a JSON
/// pointer, "" for the whole document) and what is wrong.
struct Problem {
  std::string file;
  std::string pointer;
  std::string message;

  bool operator==(const Problem&) const = default;
};

/// "file: /json/pointer: what is wrong" (the whole document shows as "/"; without a file the
/// line starts at the pointer).
std::string FormatProblem(const Problem& problem);
/// One formatted problem per line, each ending in a newline.
std::string FormatProblems(const std::vector<Problem>& problems);

}  // namespace engine
