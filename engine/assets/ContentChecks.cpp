#include "engine/assets/ContentChecks.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {
namespace {

std::vector<ContentChecks::Check>& Checks() {
  static std::vector<ContentChecks::Check> checks;
  return checks;
}

}  // namespace

void ContentChecks::AddChecker(Check check) {
  Checks().push_back(std::move(check));
}

void ContentChecks::Run(const AssetDatabase& database, std::vector<Problem>& out) {
  for (const AssetDatabase::Location& location : database.Locations()) {
    const Object* object = location.object.TryGet();
    if (!object) continue;
    CheckReport report(location.file, location.pointer, out);
    for (const Check& check : Checks()) {
      try {
        check(*object, report);
      } catch (const std::exception& e) {
        report.Add("", std::string("content check failed: ") + e.what());
      }
    }
  }
}

}  // namespace engine
