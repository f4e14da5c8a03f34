#include "toolkit/persistence/PersitantDataUtils.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"

namespace Varn::LumoToolkit::Persistence {

std::string PersitantDataUtils::GetFullPersitantPath(std::string_view subPath) {
  return engine::App::DataFolder().string() + "/" + std::string(subPath);
}

std::filesystem::path PersitantDataUtils::ResolveInside(std::string_view subPath) {
  const std::filesystem::path relative = std::filesystem::path(subPath).lexically_normal();
  const bool climbs = !relative.empty() && *relative.begin() == "..";
  if (subPath.empty() || relative.is_absolute() || relative.has_root_name() || climbs ||
      relative == "." || !relative.has_filename()) {
    engine::Log::Error("Refusing the data path '" + std::string(subPath) +
                       "': it must name a file inside the data folder");
    return {};
  }
  return std::filesystem::path(GetFullPersitantPath(subPath));
}

bool PersitantDataUtils::OpenForLoad(std::string_view subPath, std::filesystem::path& file,
                                     std::string& text) {
  file = ResolveInside(subPath);
  if (file.empty()) return false;
  engine::Log::Info("Loading " + file.string());
  // A save cut short (the process killed mid-write) leaves its temporary file; the real file
  // is whole either way.
  engine::DataFiles::RemoveStaleTemporaries(file);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::string error;
  auto read = engine::DataFiles::Read(file, error);
  if (!read) {
    RefuseFile(file, "cannot read it: " + error);
    return false;
  }
  text = std::move(*read);
  return true;
}

void PersitantDataUtils::RefuseFile(const std::filesystem::path& file, const std::string& why) {
  std::string error;
  if (auto kept = engine::DataFiles::KeepAside(file, kBrokenCopiesKept, error))
    engine::Log::Error(why + " (" + file.string() + " kept as " + kept->string() + ")");
  else
    engine::Log::Error(why + " (" + file.string() + " could not be kept aside: " + error + ")");
}

bool PersitantDataUtils::WriteText(std::string_view subPath, std::string_view text) {
  const std::filesystem::path file = ResolveInside(subPath);
  if (file.empty()) return false;
  std::string error;
  if (!engine::DataFiles::WriteAtomically(file, text, error)) {
    LogSaveError(subPath, error);
    return false;
  }
  return true;
}

void PersitantDataUtils::LogSaveError(std::string_view subPath, const std::string& why) {
  engine::Log::Error("Cannot save " + GetFullPersitantPath(subPath) + ": " + why);
}

void PersitantDataUtils::RemoveData(std::string_view subPath) {
  const std::filesystem::path file = ResolveInside(subPath);
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
}

}  // namespace Varn::LumoToolkit::Persistence
