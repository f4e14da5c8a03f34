#include "toolkit/persistence/PersitantDataUtils.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"

namespace Varn::LumoToolkit::Persistence {
namespace {

// The first member that `node` lacks along `tokens` (from `at` on), as a JSON pointer that
// starts with `pointer`; empty when it has them. "*" walks every element of an array; any
// other token needs an object with that member.
std::string Missing(const engine::Json& node, const std::vector<std::string_view>& tokens,
                    std::size_t at, const std::string& pointer) {
  if (at == tokens.size()) return {};
  const std::string_view token = tokens[at];
  if (token == "*") {
    // Anything but an array is the reader's to report, as a member of the wrong kind.
    if (!node.is_array()) return {};
    for (std::size_t i = 0; i < node.size(); ++i) {
      std::string missing = Missing(node[i], tokens, at + 1, pointer + "/" + std::to_string(i));
      if (!missing.empty()) return missing;
    }
    return {};
  }
  const std::string member = pointer + "/" + engine::JsonPointerToken(token);
  if (!node.is_object()) return {};
  const auto it = node.find(std::string(token));
  if (it == node.end()) return member;
  return Missing(*it, tokens, at + 1, member);
}

std::vector<std::string_view> Tokens(std::string_view pointer) {
  std::vector<std::string_view> tokens;
  while (!pointer.empty()) {
    pointer.remove_prefix(1);  // the '/'
    const std::size_t end = pointer.find('/');
    tokens.push_back(pointer.substr(0, end));
    pointer = end == std::string_view::npos ? std::string_view() : pointer.substr(end);
  }
  return tokens;
}

}  // namespace

std::string PersitantDataUtils::GetFullPersitantPath(std::string_view subPath) {
  return engine::App::DataFolder().string() + "/" + std::string(subPath);
}

std::filesystem::path PersitantDataUtils::ResolveInside(std::string_view subPath) {
  // Every save of a record resolves the same path: the last one accepted is kept.
  static std::string lastFolder;
  static std::string lastSubPath;
  static std::filesystem::path lastFile;
  const std::string& folder = engine::App::DataFolder().native();
  if (!lastFile.empty() && subPath == lastSubPath && folder == lastFolder) return lastFile;
  const std::filesystem::path relative = std::filesystem::path(subPath).lexically_normal();
  const bool climbs = !relative.empty() && *relative.begin() == "..";
  if (subPath.empty() || relative.is_absolute() || relative.has_root_name() || climbs ||
      relative == "." || !relative.has_filename()) {
    engine::Log::Error("Refusing the data path '" + std::string(subPath) +
                       "': it must name a file inside the data folder");
    return {};
  }
  lastFile = std::filesystem::path(GetFullPersitantPath(subPath));
  lastFolder = folder;
  lastSubPath = subPath;
  return lastFile;
}

std::string PersitantDataUtils::FindMissingMember(const engine::Json& json,
                                                  std::span<const std::string_view> required) {
  for (const std::string_view pointer : required) {
    std::string missing = Missing(json, Tokens(pointer), 0, "");
    if (!missing.empty()) return missing;
  }
  return {};
}

std::optional<LoadResult> PersitantDataUtils::ReadForLoad(
    std::string_view subPath, std::span<const std::string_view> required,
    std::filesystem::path& file, engine::Json& json) {
  file = ResolveInside(subPath);
  // A refused path is never written either: its saves fail with the same error.
  if (file.empty()) return LoadResult{};
  engine::Log::Info("Loading " + file.string());
  // A save of this file may still be with the writer: the load reads what it wrote.
  engine::SaveWriter::Shared().Wait(file);
  // A save cut short (the process killed mid-write) leaves its temporary file; the real file
  // is whole either way. Another game playing on the folder may be writing it right now.
  if (engine::App::DataFolderWritable()) engine::DataFiles::RemoveStaleTemporaries(file);
  engine::ReadResult read = engine::DataFiles::Read(file);
  switch (read.status) {
    case engine::ReadStatus::Missing:
      return LoadResult{};
    case engine::ReadStatus::Unreadable:
      engine::Log::Error("Cannot read " + file.string() + ": " + read.error +
                         "; it is left as it is and not saved over");
      return LoadResult{LoadStatus::Unreadable, false, read.error};
    case engine::ReadStatus::TooLarge:
      return RefuseFile(file, read.error);
    case engine::ReadStatus::Read:
      break;
  }
  std::string error;
  if (!engine::ParseJsonText(read.text, json, error))
    return RefuseFile(file, "not valid JSON: " + error);
  if (!json.is_object())
    return RefuseFile(file,
                      std::string("expected a JSON object, found ") + engine::JsonTypeName(json));
  if (std::string missing = FindMissingMember(json, required); !missing.empty())
    return RefuseFile(file, missing + ": missing");
  return std::nullopt;
}

LoadResult PersitantDataUtils::RefuseFile(const std::filesystem::path& file,
                                          const std::string& why) {
  const std::string damaged = file.string() + " is damaged (" + why + ")";
  if (!engine::App::DataFolderWritable()) {
    engine::Log::Error(damaged + "; left as it is while playing without saving");
    return LoadResult{LoadStatus::Damaged, false, why};
  }
  std::string error;
  if (auto kept = engine::DataFiles::KeepAside(file, kBrokenCopiesKept, error)) {
    engine::Log::Error(damaged + "; kept as " + kept->string());
    return LoadResult{LoadStatus::Damaged, true, why};
  }
  engine::Log::Error(damaged + " and could not be kept aside (" + error +
                     "); it is left as it is and not saved over");
  return LoadResult{LoadStatus::Damaged, false, why};
}

SaveResult PersitantDataUtils::WriteText(std::string_view subPath, std::string_view text) {
  if (!engine::App::DataFolderWritable())
    return SaveResult{SaveStatus::NotSaving, "playing without saving"};
  const std::filesystem::path file = ResolveInside(subPath);
  if (file.empty()) return SaveResult{SaveStatus::Failed, "the data path is refused"};
  // After whatever the writer holds for the file, never before it.
  engine::SaveWriter::Shared().Wait(file);
  std::string error;
  if (!engine::DataFiles::WriteAtomically(file, text, error)) {
    LogSaveError(subPath, error);
    return SaveResult{SaveStatus::Failed, error};
  }
  return SaveResult{};
}

SaveResult PersitantDataUtils::HandOverText(std::string_view subPath, std::string text,
                                            engine::SaveWriter::Done done) {
  if (!engine::App::DataFolderWritable())
    return SaveResult{SaveStatus::NotSaving, "playing without saving"};
  std::filesystem::path file = ResolveInside(subPath);
  if (file.empty()) return SaveResult{SaveStatus::Failed, "the data path is refused"};
  // A write that fails is logged by the writer.
  engine::SaveWriter::Shared().Submit(std::move(file), std::move(text), std::move(done));
  return SaveResult{SaveStatus::Pending, "still being written"};
}

void PersitantDataUtils::LogSaveError(std::string_view subPath, const std::string& why) {
  engine::Log::Error("Cannot save " + GetFullPersitantPath(subPath) + ": " + why);
}

void PersitantDataUtils::RemoveData(std::string_view subPath) {
  if (!engine::App::DataFolderWritable()) return;
  const std::filesystem::path file = ResolveInside(subPath);
  if (file.empty()) return;
  // Else a save still with the writer would bring the file back.
  engine::SaveWriter::Shared().Wait(file);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
}

}  // namespace Varn::LumoToolkit::Persistence
