/*
 * Runs registered checks over the assets and components a database has read, collecting their
 * findings as problems. Program-wide checks live in a static list; session checks live in the
 * current Services object and are taken out through their Scoped handle.
 */
#include "engine/assets/ContentChecks.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

// The checks added for a while, in the current Services object.
struct SessionChecks {
  // Shared so that a Scoped handle can refer to the list weakly and outlive the session.
  std::shared_ptr<std::vector<detail::SessionCheck>> checks =
      std::make_shared<std::vector<detail::SessionCheck>>();
  int lastId = 0;
};

void RunCheck(const ContentChecks::Check& check, const Object& object, CheckReport& report) {
  try {
    check(object, report);
  } catch (const std::exception& e) {
    // An exception becomes a problem of the checked object, so the remaining checks still run.
    report.Add("", std::string("content check failed: ") + e.what());
  }
}

}  // namespace

std::vector<ContentChecks::Check>& ContentChecks::ProgramChecks() {
  // Registration, like the type registry's: the same for every session of the program.
  static std::vector<Check> checks;
  return checks;
}

ContentChecks::Scoped ContentChecks::AddSessionCheck(Check check) {
  SessionChecks& session = Services::Of<SessionChecks>();
  // Ids start at 1, which leaves 0 to mark a handle with nothing to remove.
  session.checks->push_back({++session.lastId, std::move(check)});
  return Scoped(session.checks, session.lastId);
}

void ContentChecks::Scoped::Remove() {
  if (id_ == 0) return;
  if (const std::shared_ptr<List> checks = checks_.lock())
    std::erase_if(*checks, [id = id_](const detail::SessionCheck& r) { return r.id == id; });
  id_ = 0;
}

ContentChecks::Scoped& ContentChecks::Scoped::operator=(Scoped&& other) noexcept {
  if (this != &other) {
    // The check held so far is unregistered first, or it would stay in its list with no handle to
    // remove it.
    Remove();
    checks_ = std::move(other.checks_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ContentChecks::Run(const AssetDatabase& database, std::vector<Problem>& out) {
  const std::vector<detail::SessionCheck>& session = *Services::Of<SessionChecks>().checks;
  for (const AssetDatabase::Location& location : database.Locations()) {
    const Object* object = location.object.TryGet();
    if (!object) continue;
    CheckReport report(database, location.file, location.pointer, out);
    // Both lists are iterated in place, so a check must not add or remove checks while it runs.
    for (const Check& check : ProgramChecks()) RunCheck(check, *object, report);
    for (const detail::SessionCheck& registered : session)
      RunCheck(registered.check, *object, report);
  }
}

}  // namespace engine
