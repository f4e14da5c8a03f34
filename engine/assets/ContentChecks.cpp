#include "engine/assets/ContentChecks.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {
namespace {

struct Registered {
  int id;
  ContentChecks::Check check;
};

std::vector<Registered>& Checks() {
  static std::vector<Registered> checks;
  return checks;
}

}  // namespace

int ContentChecks::AddChecker(Check check) {
  static int lastId = 0;
  Checks().push_back({++lastId, std::move(check)});
  return lastId;
}

void ContentChecks::Remove(int id) {
  std::erase_if(Checks(), [id](const Registered& r) { return r.id == id; });
}

ContentChecks::Scoped::~Scoped() {
  if (id_ != 0) Remove(id_);
}

ContentChecks::Scoped& ContentChecks::Scoped::operator=(Scoped&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) Remove(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ContentChecks::Run(const AssetDatabase& database, std::vector<Problem>& out) {
  for (const AssetDatabase::Location& location : database.Locations()) {
    const Object* object = location.object.TryGet();
    if (!object) continue;
    CheckReport report(database, location.file, location.pointer, out);
    for (const Registered& registered : Checks()) {
      try {
        registered.check(*object, report);
      } catch (const std::exception& e) {
        report.Add("", std::string("content check failed: ") + e.what());
      }
    }
  }
}

}  // namespace engine
