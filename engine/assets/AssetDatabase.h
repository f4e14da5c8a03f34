#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/FieldKinds.h"
#include "engine/assets/Problem.h"
#include "engine/core/Scene.h"

namespace engine {

class ContentFile;

/// Loads and owns the game's content: configuration assets (`*.asset.json`), templates
/// (`*.template.json`, held as inactive hierarchies in a dormant scene of its own) and builds
/// scenes (`*.scene.json`) into a given scene. Paths are relative to the assets root. Each
/// asset and template is loaded once and lives as long as the database; a template's root
/// keeps its InstanceId for the run. Bad content never throws: every fault becomes a Problem
/// ("file: /json/pointer: what is wrong"), collected in Problems() and logged as an error
/// unless logging is off. Main thread only.
class AssetDatabase {
 public:
  /// Reads from the folder `root`.
  explicit AssetDatabase(std::filesystem::path root);
  /// Reads from `source`.
  explicit AssetDatabase(std::unique_ptr<AssetSource> source);
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  /// The project's assets folder: "assets" beside the executable, else the installed
  /// "../share/puffball/assets" beside it, else the source tree's assets folder.
  static std::filesystem::path DefaultRoot();
  /// The database the game and BuiltIn use, made on first use at the shared root; one per
  /// Services object.
  static AssetDatabase& Shared();
  /// Sets the shared database's root (`--assets DIR`) for the current Services object; a shared
  /// database made earlier is replaced, so call it before loading anything.
  static void SetSharedRoot(std::filesystem::path root);

  const AssetSource& Source() const { return *source_; }

  /// The configuration asset at `path`, or null (the fault is in Problems()).
  Asset* LoadAsset(std::string_view path);
  /// The configuration asset at `path` as a T, or null when it is missing, broken or no T.
  template <class T>
  T* Load(std::string_view path) {
    Asset* asset = LoadAsset(path);
    if (!asset) return nullptr;
    if (T* typed = dynamic_cast<T*>(asset)) return typed;
    ReportWrongAsset(path, *asset, detail::TypeDisplayNameOf<T>());
    return nullptr;
  }
  /// The root of the template at `path`, or null.
  SceneObject* LoadTemplate(std::string_view path);
  /// The component T on the root of the template at `path`, or null.
  template <class T>
  T* LoadTemplate(std::string_view path) {
    SceneObject* root = LoadTemplate(path);
    if (!root) return nullptr;
    if (T* component = root->Get<T>()) return component;
    ReportMissingComponent(path, detail::TypeDisplayNameOf<T>());
    return nullptr;
  }
  /// Builds the scene file at `path` into `scene`: every object is built with its root
  /// inactive, references are resolved, and only then are the roots given their authored
  /// active flags (so a live scene's lifecycle sees a complete scene). In authoring mode every
  /// component built gets OnEdited first. When the file has problems the roots stay inactive,
  /// so nothing runs on broken content. Returns the roots.
  std::vector<SceneObject*> LoadScene(std::string_view path, Scene& scene);
  /// Loads every asset, template and scene below the root (scenes into a dormant scene of
  /// the database's own); for validation.
  void LoadAll();

  /// The path of a loaded asset or template root, or "".
  std::string PathOf(const Object& object) const;

  /// Where a loaded asset or component was read from.
  struct Location {
    Ref<Object> object;
    std::string file;
    std::string pointer;
  };
  /// Every asset and component read so far (templates and scenes), in reading order.
  const std::vector<Location>& Locations() const { return locations_; }

  /// Every problem met so far, in the order met.
  const std::vector<Problem>& Problems() const { return problems_; }
  bool HasProblems() const { return !problems_.empty(); }
  void ClearProblems() {
    problems_.clear();
    loggedProblems_ = 0;
  }
  /// Whether problems are also logged as errors when met (default on).
  void SetLogProblems(bool log) { logProblems_ = log; }

  /// Makes an asset from a file's bytes; reports into `problems`; null on failure.
  using Loader = std::function<std::unique_ptr<Asset>(
      const std::string& path, const std::string& bytes, std::vector<Problem>& problems)>;
  /// Registers a loader for files whose name ends in `suffix` (".wav"); for every database.
  static void AddLoader(std::string suffix, Loader loader);

 private:
  friend class ContentFile;
  enum class Kind { Asset, Template, Scene, Other, Unknown };
  struct Entry {
    std::unique_ptr<Asset> asset;
    SceneObject* root = nullptr;
    bool missing = false;
  };
  struct PendingAsset {
    std::string path;
    RefSlot slot;
    std::string file;
    std::string pointer;
  };
  // One top-level load: asset references are resolved, checks and after-load hooks run when
  // the outermost one ends.
  class LoadScope;

  static Kind KindOf(std::string_view path);
  Entry& Ensure(const std::string& path);
  // The entry of a file of the kind the caller loads (`acceptable`), reporting a wrong kind or
  // a missing file once; null for a wrong kind.
  Entry* LoadEntry(std::string_view path, bool acceptable, const char* fileKind);
  void LoadAssetFile(const std::string& path, Entry& entry);
  void LoadTemplateFile(const std::string& path, Entry& entry);
  ContentFile* OpenFile(const std::string& path, std::string* text);
  void QueueAssetRef(std::string path, const RefSlot& slot, std::string file, std::string pointer);
  void ResolveAssetRef(const PendingAsset& pending);
  void BuildScene(const std::string& path, Scene& scene, std::vector<Ref<SceneObject>>& roots,
                  std::vector<bool>& activeFlags);
  void Settle();
  void AddProblem(Problem problem);
  void Guarded(const std::string& path, const std::function<void()>& load);
  void RecordLocation(Object& object, const std::string& file, const std::string& pointer);
  void ReportWrongAsset(std::string_view path, const Asset& asset, const std::string& expected);
  void ReportMissingComponent(std::string_view path, const std::string& expected);

  std::unique_ptr<AssetSource> source_;
  Scene templates_;      // dormant: templates never run
  Scene checkedScenes_;  // dormant: scenes loaded by LoadAll
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<int, std::string> templatePaths_;
  std::vector<std::unique_ptr<ContentFile>> open_;
  std::deque<PendingAsset> pendingAssets_;
  int depth_ = 0;
  std::size_t loggedProblems_ = 0;
  std::vector<Problem> problems_;
  bool logProblems_ = true;
  std::vector<Location> locations_;
};

}  // namespace engine
