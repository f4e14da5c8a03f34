/*
 * Gathers content problems into one list, in order: field table faults, what the database found
 * while loading, then the content checks, which need the loaded database.
 */
#include "engine/assets/Validate.h"

#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecks.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

std::vector<Problem> ValidateAssets(const std::filesystem::path& root) {
  std::error_code ec;
  // The error_code overload makes an unreadable path come back as one Problem instead of an
  // exception.
  if (!std::filesystem::is_directory(root, ec))
    return {{root.string(), "", "no assets folder here"}};
  return ValidateAssets(std::make_unique<DirectorySource>(root));
}

std::vector<Problem> ValidateAssets(std::unique_ptr<AssetSource> source) {
  std::vector<Problem> problems;
  for (std::string& problem : TypeRegistry::Instance().Problems())
    problems.push_back({"(field tables)", "", std::move(problem)});
  AssetDatabase database(std::move(source));
  // Set before LoadAll, since the caller gets these problems as a list.
  database.SetLogProblems(false);
  database.LoadAll();
  problems.insert(problems.end(), database.Problems().begin(), database.Problems().end());
  ContentChecks::Run(database, problems);
  return problems;
}

}  // namespace engine
