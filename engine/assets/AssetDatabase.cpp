/*
 * Loads assets, templates and scenes by path, caches assets and templates, and gathers content
 * faults as problems instead of throwing them. A public load opens a LoadScope, normalises the
 * path and reads the file; references to other files are queued meanwhile. When the outermost
 * scope closes, Settle resolves the queue, which may load more files, then finishes the opened
 * files and logs new problems. Scenes are built anew on each load and activated only if the load
 * added no problem. The shared database is created on first use.
 */
#include "engine/assets/AssetDatabase.h"

#include <unistd.h>

#include <system_error>

#include "engine/assets/ContentFile.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kTemplateSuffix = ".template.json";
constexpr std::string_view kSceneSuffix = ".scene.json";

std::vector<std::pair<std::string, AssetDatabase::Loader>>& Loaders() {
  static std::vector<std::pair<std::string, AssetDatabase::Loader>> loaders;
  return loaders;
}

// The longest matching suffix wins, so a loader for ".b.json" beats one for ".json" on "x.b.json".
// On equal suffixes the first one added wins, because the comparison is strict. The result points
// into the loader list, so adding a loader may invalidate it.
const AssetDatabase::Loader* FindLoader(std::string_view path) {
  const AssetDatabase::Loader* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [suffix, loader] : Loaders()) {
    if (path.ends_with(suffix) && suffix.size() > bestLength) {
      best = &loader;
      bestLength = suffix.size();
    }
  }
  return best;
}

// "a/./b//c" gives "a/b/c"; a path that is absolute or climbs out of the root gives "".
std::string Normalize(std::string_view path) {
  // An empty result doubles as the error value, which callers test before using the path.
  if (path.empty() || path.front() == '/') return {};
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing slash yields one last empty part, which is then
  // skipped.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // "a/../b" gives "b", while "../b" has no part left to remove and is refused.
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

// "tuning/Core.asset.json" with the suffix ".asset.json" gives "Core"; a name without the suffix
// is returned whole.
std::string Stem(std::string_view path, std::string_view suffix) {
  std::string_view name =
      path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
  return std::string(name);
}

// The session's shared database and where it reads from (see Services).
struct SharedAssets {
  std::filesystem::path root;  // empty: DefaultRoot()
  std::unique_ptr<AssetDatabase> database;
};

}  // namespace

// Counts nested loads; the outermost settles references, checks and hooks.
class AssetDatabase::LoadScope {
 public:
  // The destructor settles on every way out of a load, early returns included. Loads made inside
  // another load only change the depth, so their references wait for the outermost one.
  explicit LoadScope(AssetDatabase& database) : database_(database) { ++database_.depth_; }
  ~LoadScope() {
    if (--database_.depth_ == 0) database_.Settle();
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  AssetDatabase& database_;
};

AssetDatabase::AssetDatabase(std::filesystem::path root)
    : AssetDatabase(std::make_unique<DirectorySource>(std::move(root))) {}

AssetDatabase::AssetDatabase(std::unique_ptr<AssetSource> source) : source_(std::move(source)) {}

AssetDatabase::~AssetDatabase() {
  // Templates may refer to assets and the other way round; both only through Refs.
  checkedScenes_.Clear();
  templates_.Clear();
  entries_.clear();
}

// Looks beside the executable first, then in the share folder next to its directory: for
// /opt/game/bin/app that is /opt/game/bin/assets, then /opt/game/share/puffball/assets. If neither
// is a directory, or the link cannot be read, the path built into the program is used.
std::filesystem::path AssetDatabase::DefaultRoot() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path dir = exe.parent_path();
    for (const std::filesystem::path& candidate :
         {dir / "assets", dir / ".." / "share" / "puffball" / "assets"})
      if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  return PUFFBALL_SOURCE_ASSETS;
}

AssetDatabase& AssetDatabase::Shared() {
  SharedAssets& shared = Services::Of<SharedAssets>();
  if (!shared.database)
    shared.database =
        std::make_unique<AssetDatabase>(shared.root.empty() ? DefaultRoot() : shared.root);
  return *shared.database;
}

// Destroys the current shared database with everything it owns, so references taken from Shared
// before this call must not be used after it. The next Shared call builds one on the new root.
void AssetDatabase::SetSharedRoot(std::filesystem::path root) {
  SharedAssets& shared = Services::Of<SharedAssets>();
  shared.root = std::move(root);
  shared.database.reset();
}

void AssetDatabase::AddLoader(std::string suffix, Loader loader) {
  Loaders().emplace_back(std::move(suffix), std::move(loader));
}

// The three built-in suffixes are tested before the registered loaders, so a loader cannot take
// over a path ending in one of them.
AssetDatabase::Kind AssetDatabase::KindOf(std::string_view path) {
  if (path.ends_with(kAssetSuffix)) return Kind::Asset;
  if (path.ends_with(kTemplateSuffix)) return Kind::Template;
  if (path.ends_with(kSceneSuffix)) return Kind::Scene;
  if (FindLoader(path)) return Kind::Other;
  return Kind::Unknown;
}

// LoadScene and Settle remember positions in this list by index, so problems must only be appended
// while a load is under way.
void AssetDatabase::AddProblem(Problem problem) {
  problems_.push_back(std::move(problem));
}

void AssetDatabase::Guarded(const std::string& path, const std::function<void()>& load) {
  // Content faults are reported as they are met; what still throws is a fault of the code
  // (a field type without a table), reported against the file rather than escaping.
  try {
    load();
  } catch (const std::exception& e) {
    AddProblem({path, "", std::string("cannot be read: ") + e.what()});
  }
}

void AssetDatabase::RecordLocation(Object& object, const std::string& file,
                                   const std::string& pointer) {
  locations_.push_back({Ref<Object>(&object), file, pointer});
}

// Returns null if the source has no such file. The ContentFile stays in the open list until Settle
// finishes its context, so the pointer holds throughout the load; growing the list moves only the
// owning pointers.
ContentFile* AssetDatabase::OpenFile(const std::string& path, std::string* text) {
  std::optional<std::string> bytes = source_->Read(path);
  if (!bytes) return nullptr;
  *text = std::move(*bytes);
  open_.push_back(std::make_unique<ContentFile>(*this, path, problems_));
  return open_.back().get();
}

// Reads a file at most once: a missing or broken file keeps its entry too, and is not tried again.
AssetDatabase::Entry& AssetDatabase::Ensure(const std::string& path) {
  if (auto it = entries_.find(path); it != entries_.end()) return it->second;
  // The entry is stored before loading starts, so a file that refers back to this one finds the
  // entry instead of loading it endlessly.
  Entry& entry = entries_[path];
  switch (KindOf(path)) {
    case Kind::Asset:
      Guarded(path, [&] { LoadAssetFile(path, entry); });
      break;
    case Kind::Template:
      Guarded(path, [&] { LoadTemplateFile(path, entry); });
      break;
    case Kind::Other: {
      std::optional<std::string> bytes = source_->Read(path);
      if (!bytes) {
        entry.missing = true;
        break;
      }
      // The loader reports into its own list, which is passed on even when it throws.
      std::vector<Problem> found;
      try {
        entry.asset = (*FindLoader(path))(path, *bytes, found);
      } catch (const std::exception& e) {
        found.push_back({path, "", std::string("cannot be loaded: ") + e.what()});
      }
      for (Problem& p : found) AddProblem(std::move(p));
      if (entry.asset) {
        entry.asset->path_ = path;
        // Only the last extension is cut here: "ui/a.b.png" is named "a.b", whatever suffix its
        // loader was registered with.
        entry.asset->name = Stem(path, path.substr(path.rfind('.')));
      }
      break;
    }
    // Scenes and unknown kinds would get an empty entry; callers turn them away before coming
    // here.
    default:
      break;
  }
  return entry;
}

// Each early return after the file is opened leaves the entry without an asset but not marked
// missing. References to it then stay silent, since the cause has already been reported against
// this file.
void AssetDatabase::LoadAssetFile(const std::string& path, Entry& entry) {
  std::string text;
  ContentFile* file = OpenFile(path, &text);
  if (!file) {
    entry.missing = true;
    return;
  }
  Json json;
  if (!file->Parse(text, json)) return;
  ReadContext& ctx = file->Context();
  if (!json.is_object()) {
    ctx.Report(std::string("expected an object, found ") + JsonTypeName(json));
    return;
  }
  const auto typeIt = json.find("type");
  if (typeIt == json.end()) {
    ctx.Report("missing member 'type'");
    return;
  }
  const TypeInfo* info = nullptr;
  {
    // While this scope lives, reports point at the "type" member rather than at the whole file.
    auto scope = ctx.Enter("type");
    if (!typeIt->is_string()) {
      ctx.Report(std::string("expected a string, found ") + JsonTypeName(*typeIt));
      return;
    }
    const std::string typeName = typeIt->get<std::string>();
    info = TypeRegistry::Instance().Find(typeName);
    if (!info) return ctx.Report("unknown type '" + typeName + "'");
    if (!info->IsAsset()) return ctx.Report("'" + typeName + "' is not an asset type");
    if (!info->CanCreate())
      return ctx.Report("'" + typeName +
                        "' cannot be created (abstract or without a default constructor)");
    try {
      entry.asset = info->CreateAsset();
    } catch (const std::exception& e) {
      return ctx.Report("creating " + typeName + " failed: " + e.what());
    }
  }
  entry.asset->path_ = path;
  entry.asset->name = Stem(path, kAssetSuffix);
  RecordLocation(*entry.asset, path, "");
  // The entry exists before its fields are read, so assets naming each other resolve.
  file->ReadAsset(json, *info, *entry.asset);
  file->ResolveLocal();
}

void AssetDatabase::LoadTemplateFile(const std::string& path, Entry& entry) {
  std::string text;
  ContentFile* file = OpenFile(path, &text);
  if (!file) {
    entry.missing = true;
    return;
  }
  Json json;
  if (!file->Parse(text, json)) return;
  // The object is built in the templates scene and the entry keeps only a plain pointer to its
  // root.
  entry.root =
      file->BuildObject(json, templates_, nullptr, false, nullptr, Stem(path, kTemplateSuffix));
  // PathOf finds a template's file through this map; only the root's id is entered.
  if (entry.root) templatePaths_[entry.root->InstanceId()] = path;
  file->ResolveLocal();
}

AssetDatabase::Entry* AssetDatabase::LoadEntry(std::string_view path, bool acceptable,
                                               const char* fileKind) {
  const std::string normalized = Normalize(path);
  if (normalized.empty() || !acceptable) {
    AddProblem({std::string(path), "",
                std::string("not the path of ") + fileKind + " file below the assets folder"});
    return nullptr;
  }
  // Must be asked before Ensure, which adds the entry. It makes repeated loads of a missing file
  // report it only the first time.
  const bool known = entries_.count(normalized) > 0;
  Entry& entry = Ensure(normalized);
  if (entry.missing && !known) AddProblem({normalized, "", "missing file"});
  return &entry;
}

// Returns null for a refused path, a missing file or one that could not be loaded; the reason is
// among the problems. A non-null asset stays owned by its entry.
Asset* AssetDatabase::LoadAsset(std::string_view path) {
  LoadScope scope(*this);
  const Kind kind = KindOf(Normalize(path));
  Entry* entry = LoadEntry(path, kind == Kind::Asset || kind == Kind::Other, "an asset");
  return entry ? entry->asset.get() : nullptr;
}

SceneObject* AssetDatabase::LoadTemplate(std::string_view path) {
  LoadScope scope(*this);
  Entry* entry = LoadEntry(path, KindOf(Normalize(path)) == Kind::Template, "a template");
  return entry ? entry->root : nullptr;
}

// Fills two lists in step: the flag at index i is the active state the file gives the root at
// index i. LoadScene applies the flags later, once the references are resolved.
void AssetDatabase::BuildScene(const std::string& path, Scene& scene,
                               std::vector<Ref<SceneObject>>& roots,
                               std::vector<bool>& activeFlags) {
  std::string text;
  ContentFile* file = OpenFile(path, &text);
  if (!file) {
    AddProblem({path, "", "missing file"});
    return;
  }
  Json json;
  if (!file->Parse(text, json)) return;
  ReadContext& ctx = file->Context();
  if (!json.is_object()) {
    ctx.Report(std::string("expected an object, found ") + JsonTypeName(json));
    return;
  }
  for (const auto& [member, value] : json.items()) {
    auto memberScope = ctx.Enter(member);
    if (member != "objects") {
      // An unknown member is reported and skipped, so the remaining content is still checked in
      // the same pass.
      ctx.Report("unknown member '" + member + "'");
      continue;
    }
    if (!detail::ExpectArray(value, ctx)) continue;
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto itemScope = ctx.Enter(i);
      bool active = true;
      if (SceneObject* root =
              file->BuildObject(value[i], scene, nullptr, true, &active, "Object")) {
        roots.emplace_back(root);
        activeFlags.push_back(active);
      }
    }
  }
  file->ResolveLocal();
}

std::vector<SceneObject*> AssetDatabase::LoadScene(std::string_view path, Scene& scene) {
  std::vector<Ref<SceneObject>> roots;
  std::vector<bool> activeFlags;
  // These two positions separate what this load adds from what earlier loads left in the lists.
  const std::size_t firstLocation = locations_.size();
  const std::size_t firstProblem = problems_.size();
  {
    // The block ends the scope before problems are counted, so for an outermost load the faults
    // found while settling count as well.
    LoadScope scope(*this);
    const std::string normalized = Normalize(path);
    if (normalized.empty() || KindOf(normalized) != Kind::Scene) {
      AddProblem({std::string(path), "", "not the path of a scene file below the assets folder"});
      return {};
    }
    Guarded(normalized, [&] { BuildScene(normalized, scene, roots, activeFlags); });
  }
  // Broken content never runs: the roots stay inactive and the caller reads Problems().
  if (problems_.size() > firstProblem) {
    std::vector<SceneObject*> out;
    for (const auto& root : roots)
      if (SceneObject* r = root.TryGet()) out.push_back(r);
    return out;
  }
  // Everything is built and resolved: now the lifecycle may run.
  if (Runtime* runtime = scene.GetRuntime(); runtime && runtime->Authoring()) {
    // The locations added since the start can also name assets or objects outside this scene,
    // hence the cast and the scene test. This runs before activation, so components see OnEdited
    // while their roots are still inactive.
    for (std::size_t i = firstLocation; i < locations_.size(); ++i) {
      auto* component = dynamic_cast<Component*>(locations_[i].object.TryGet());
      if (!component || &component->Owner().GetScene() != &scene) continue;
      // One component that throws is logged and does not keep the others from their hook.
      try {
        component->OnEdited();
      } catch (const std::exception& e) {
        Log::Error(component->TypeName() + " on '" + component->DisplayName() +
                       "' threw in OnEdited: " + e.what(),
                   component);
      }
    }
  }
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (SceneObject* root = roots[i].TryGet()) root->SetActive(activeFlags[i]);
  }
  // Looked up again after activation, because code run by SetActive may have destroyed a root.
  std::vector<SceneObject*> out;
  for (const auto& root : roots)
    if (SceneObject* r = root.TryGet()) out.push_back(r);
  return out;
}

// The outer scope makes all files share one settlement. Scenes are built into a separate scene
// kept for checking, and files of unknown kind are passed over.
void AssetDatabase::LoadAll() {
  LoadScope scope(*this);
  for (const std::string& path : source_->List()) {
    switch (KindOf(path)) {
      case Kind::Asset:
      case Kind::Other:
        LoadAsset(path);
        break;
      case Kind::Template:
        LoadTemplate(path);
        break;
      case Kind::Scene:
        LoadScene(path, checkedScenes_);
        break;
      default:
        break;
    }
  }
}

// Gives an empty path for an asset made in code and for an object that is neither an asset nor a
// template's root.
std::string AssetDatabase::PathOf(const Object& object) const {
  if (const auto* asset = dynamic_cast<const Asset*>(&object)) return asset->Path();
  if (auto it = templatePaths_.find(object.InstanceId()); it != templatePaths_.end())
    return it->second;
  return {};
}

// The file and pointer name the place that holds the reference, so a fault found later is reported
// there and not at the target.
void AssetDatabase::QueueAssetRef(std::string path, const RefSlot& slot, std::string file,
                                  std::string pointer) {
  pendingAssets_.push_back({std::move(path), slot, std::move(file), std::move(pointer)});
}

void AssetDatabase::ResolveAssetRef(const PendingAsset& pending) {
  auto report = [&](std::string message) {
    AddProblem({pending.file, pending.pointer, std::move(message)});
  };
  const std::string path = Normalize(pending.path);
  if (path.empty())
    return report("asset path '" + pending.path + "' is not below the assets folder");
  const Kind kind = KindOf(path);
  if (kind == Kind::Scene) return report("'" + path + "' is a scene, which cannot be referenced");
  if (kind == Kind::Unknown) return report("'" + path + "' is no kind of file that can be loaded");
  Entry& entry = Ensure(path);
  // Unlike a direct load, this reports a missing file for each reference, as every one is a
  // separate place to correct.
  if (entry.missing) return report("missing file '" + path + "'");
  Object* target = entry.asset ? static_cast<Object*>(entry.asset.get()) : entry.root;
  if (!target) return;  // the file's own problems say why
  // A refused assignment means the target does not fit the slot. The messages below differ because
  // a template is refused for what its root lacks, an asset for its own type.
  if (pending.slot.assign(pending.slot.ref, target)) return;
  const std::string expected = pending.slot.expectedName();
  if (entry.root) return report("'" + path + "' has no " + expected + " on its root");
  report("'" + path + "' is " + detail::WithArticle(detail::TypeDisplayName(typeid(*target))) +
         ", not " + detail::WithArticle(expected));
}

void AssetDatabase::Settle() {
  ++depth_;  // loads made while settling join this settlement
  // Resolving can load a file that queues further references, so the queue is drained until empty
  // rather than walked once. Each item is moved out first, since the queue may grow during the
  // call.
  while (!pendingAssets_.empty()) {
    PendingAsset pending = std::move(pendingAssets_.front());
    pendingAssets_.pop_front();
    ResolveAssetRef(pending);
  }
  for (auto& file : open_) file->Context().Finish(ReadContext::HookErrors::Report);
  open_.clear();
  --depth_;
  // Logging starts after the last problem already handled, so with 3 handled and 5 in the list
  // only the last two are logged. The mark advances even when logging is off.
  if (logProblems_)
    for (std::size_t i = loggedProblems_; i < problems_.size(); ++i)
      Log::Error(FormatProblem(problems_[i]));
  loggedProblems_ = problems_.size();
}

void AssetDatabase::ReportWrongAsset(std::string_view path, const Asset& asset,
                                     const std::string& expected) {
  AddProblem({std::string(path), "/type",
              "'" + std::string(path) + "' is " +
                  detail::WithArticle(detail::TypeDisplayName(typeid(asset))) + ", not " +
                  detail::WithArticle(expected)});
  // Outside a load no scope would close to log the problem, so it is settled at once; inside one,
  // the outermost scope does it.
  if (depth_ == 0) Settle();
}

void AssetDatabase::ReportMissingComponent(std::string_view path, const std::string& expected) {
  AddProblem(
      {std::string(path), "", "'" + std::string(path) + "' has no " + expected + " on its root"});
  if (depth_ == 0) Settle();
}

}  // namespace engine
