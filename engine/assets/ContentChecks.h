#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Problem.h"

namespace engine {

class AssetDatabase;
class Object;

/// What a content check reports through: problems land at the checked object's file, below
/// its JSON pointer.
class CheckReport {
 public:
  CheckReport(const AssetDatabase& database, std::string file, std::string pointer,
              std::vector<Problem>& out)
      : database_(database), file_(std::move(file)), pointer_(std::move(pointer)), out_(out) {}
  /// Reports `message` at `pointer` below the object ("/levels", or "" for the object).
  void Add(std::string_view pointer, std::string message) {
    out_.push_back({file_, pointer_ + std::string(pointer), std::move(message)});
  }
  const std::string& File() const { return file_; }
  /// The checked object's own pointer ("" for an asset, "/components/1" for a component).
  const std::string& Pointer() const { return pointer_; }
  /// The content being checked, for checks that compare an object with others.
  const AssetDatabase& Database() const { return database_; }

 private:
  const AssetDatabase& database_;
  std::string file_;
  std::string pointer_;
  std::vector<Problem>& out_;
};

namespace detail {
/// A check of a session, with the id its handle removes it by.
struct SessionCheck {
  int id;
  std::function<void(const Object&, CheckReport&)> check;
};
}  // namespace detail

/// Checks the game adds to validation, per type: each runs on every loaded asset and
/// template or scene component of its type (derived types included). The program's checks are
/// registered for good at start-up, like its types, for example from a static initialiser:
///   static const bool kChecked = engine::ContentChecks::Add<CoreDef>(
///       [](const CoreDef& def, engine::CheckReport& report) {
///         if (def.levels.empty()) report.Add("/levels", "a CoreDef needs at least one level");
///       });
class ContentChecks {
 public:
  using Check = std::function<void(const Object&, CheckReport&)>;

  /// Adds a check for objects of type T for the whole program; returns true (for static
  /// initialisers).
  template <class T>
  static bool Add(std::function<void(const T&, CheckReport&)> check) {
    ProgramChecks().push_back(Typed<T>(std::move(check)));
    return true;
  }
  /// A check of the current Services object's session that lasts until this handle goes or
  /// the session ends, whichever comes first (RAII, for tests: a check added for good would
  /// stay for every later test of the program).
  class Scoped {
   public:
    Scoped() = default;
    ~Scoped() { Remove(); }
    Scoped(Scoped&& other) noexcept
        : checks_(std::move(other.checks_)), id_(std::exchange(other.id_, 0)) {}
    Scoped& operator=(Scoped&& other) noexcept;
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    friend class ContentChecks;
    using List = std::vector<detail::SessionCheck>;
    Scoped(std::weak_ptr<List> checks, int id) : checks_(std::move(checks)), id_(id) {}
    void Remove();
    std::weak_ptr<List> checks_;
    int id_ = 0;
  };
  /// Adds a check for objects of type T to the current session until the returned handle goes.
  template <class T>
  [[nodiscard]] static Scoped AddScoped(std::function<void(const T&, CheckReport&)> check) {
    return AddSessionCheck(Typed<T>(std::move(check)));
  }

  /// Runs every check, the program's and then the current session's, on everything `database`
  /// has loaded, appending to `out`. A check that throws is reported as a problem of the object
  /// it was checking.
  static void Run(const AssetDatabase& database, std::vector<Problem>& out);

 private:
  template <class T>
  static Check Typed(std::function<void(const T&, CheckReport&)> check) {
    return [check = std::move(check)](const Object& object, CheckReport& report) {
      if (const auto* typed = dynamic_cast<const T*>(&object)) check(*typed, report);
    };
  }
  static std::vector<Check>& ProgramChecks();
  static Scoped AddSessionCheck(Check check);
};

}  // namespace engine
