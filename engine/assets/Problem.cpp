/*
 * Turns content faults into text lines of file, JSON pointer and message; the list form joins
 * lines made by the single form.
 */
#include "engine/assets/Problem.h"

namespace engine {

std::string FormatProblem(const Problem& problem) {
  std::string out;
  // Without a file, the line starts at the pointer.
  if (!problem.file.empty()) out = problem.file + ": ";
  out += problem.pointer.empty() ? std::string("/") : problem.pointer;
  out += ": ";
  out += problem.message;
  return out;
}

std::string FormatProblems(const std::vector<Problem>& problems) {
  std::string out;
  for (const Problem& p : problems) {
    out += FormatProblem(p);
    out += '\n';
  }
  return out;
}

}  // namespace engine
