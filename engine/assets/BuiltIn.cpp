/*
 * Keeps asset texts registered during static initialisation and serves them from one in-memory
 * database, built when an embedded path is first asked for.
 */
#include "engine/assets/BuiltIn.h"

#include <map>
#include <memory>

namespace engine {
namespace {

// A function-local static is constructed by the first Embed call that needs it, whatever order the
// translation units initialise in.
std::map<std::string, std::string>& EmbeddedTexts() {
  static std::map<std::string, std::string> texts;
  return texts;
}

}  // namespace

bool BuiltIn::Embed(std::string_view name, std::string json) {
  EmbeddedTexts()["builtin/" + std::string(name) + ".asset.json"] = std::move(json);
  return true;
}

AssetDatabase* BuiltIn::Embedded(const std::string& path) {
  if (!EmbeddedTexts().contains(path)) return nullptr;
  // Made on first use, once every static registration has run.
  static const std::unique_ptr<AssetDatabase> database = [] {
    auto source = std::make_unique<MemorySource>();
    for (const auto& [file, text] : EmbeddedTexts()) source->Add(file, text);
    return std::make_unique<AssetDatabase>(std::move(source));
  }();
  return database.get();
}

}  // namespace engine
