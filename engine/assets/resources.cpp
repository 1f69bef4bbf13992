/*
 * Builds an index of the files below `resources/`, keyed by path without extension, and answers
 * lookups from a vector kept sorted by that key. Loading runs in stages: list and sort the files,
 * create an asset for each, read the templates, fill in the settings fields, trial-build the
 * templates, then run the declared content checks. Later stages look assets up by name, so they
 * depend on the earlier ones having filled the index. One process-wide pointer holds the current
 * index; constructors save the old value and the destructor puts it back. A bad file either ends
 * the load or joins the caller's error list.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "engine/assets/content_path.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Returns a reference so that the constructors, destructor and SetCurrent can assign through it.
// It starts as null on first use.
Resources*& CurrentResources() {
  static Resources* current = nullptr;
  return current;
}

enum class FileKind { Template, Settings, Text, Unknown };

// Sets `key` to the path without its extension, and leaves it untouched for Unknown. The longer
// ".tpl.json" has to be tried before ".json": otherwise "Enemies/Bat.tpl.json" would become a
// settings asset with the key "Enemies/Bat.tpl".
FileKind KindOf(std::string_view rel, std::string& key) {
  auto strip = [&](std::string_view ext) {
    if (rel.size() <= ext.size() || !rel.ends_with(ext)) return false;
    key = std::string(rel.substr(0, rel.size() - ext.size()));
    return true;
  };
  if (strip(".tpl.json")) return FileKind::Template;
  if (strip(".json")) return FileKind::Settings;
  if (strip(".txt")) return FileKind::Text;
  return FileKind::Unknown;
}

std::string LastSegment(std::string_view key) {
  auto slash = key.rfind('/');
  return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

// A settings asset waiting for its fields.
struct PendingSettings {
  // Owned by the index. The pointer stays valid while the index grows, because entries hold their
  // assets by unique_ptr and only those pointers move.
  Asset* asset;
  const TypeInfo* type;
  Json json;
  std::string file;
};

// A template indexed but not read yet.
struct PendingTemplate {
  // Moves from Unread to Reading, then to Read or Failed, and never back, so a template is read at
  // most once.
  enum class State { Unread, Reading, Read, Failed };
  Template* tpl;
  Json json;
  std::string file;
  State state = State::Unread;
};

// Templates may instance each other in any order: each is read when first needed, and one that is still
// being read when it is needed again is part of a cycle.
class FolderTemplates : public TemplateLookup {
 public:
  // A longer chain of templates instancing templates is refused before it could exhaust the stack.
  static constexpr std::size_t kMaxChain = 32;

  // Keeps references to its arguments, so they must outlive it. `pending` must not grow or shrink
  // during reading either, since `stack_` holds pointers to its elements.
  FolderTemplates(const Resources& index, std::vector<PendingTemplate>& pending,
                  const std::function<void(const ContentError&)>& report)
      : index_(index), pending_(pending), report_(report) {}

  // Called while another template is being read, to resolve one that it instances. It reads that
  // template first if necessary, so the caller gets back a finished one or an error.
  const Template& Find(std::string_view resourcePath, const ReadContext& ctx) const override {
    const Template& tpl = AssetTemplates(&index_).Find(resourcePath, ctx);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const PendingTemplate& p) { return p.tpl == &tpl; });
    if (it == pending_.end()) return tpl;
    const std::string quoted = "\"" + std::string(resourcePath) + "\"";
    // The stack holds the files being read, outermost first. If A instances B and B instances A,
    // the stack is A, B when A is asked for again, and the message shows A -> B -> A.
    if (it->state == PendingTemplate::State::Reading) {
      std::string chain;
      auto from = std::find(stack_.begin(), stack_.end(), &*it);
      for (auto s = from; s != stack_.end(); ++s) chain += (*s)->file + " -> ";
      ctx.Fail("the template " + quoted + " instances itself: " + chain + it->file);
    }
    // Only an unread template adds depth; one already read returns without recursing. With 32
    // templates on the stack, a 33rd is refused.
    if (it->state == PendingTemplate::State::Unread) {
      if (stack_.size() >= kMaxChain)
        ctx.Fail("templates instance templates more than " + std::to_string(kMaxChain) + " deep");
      Read(*it);
    }
    // Read catches the nested error and leaves only the state behind, so the failure is raised
    // again here against the template that needed it. A broken template thus also fails those that
    // instance it.
    if (it->state == PendingTemplate::State::Failed)
      ctx.Fail("the template " + quoted + " cannot be used: " + it->file + " has an error of its own");
    return tpl;
  }

  // Does nothing unless the template is unread, so LoadFolder can call it for each one even when
  // an earlier template has already pulled it in.
  void Read(PendingTemplate& p) const {
    if (p.state != PendingTemplate::State::Unread) return;
    p.state = PendingTemplate::State::Reading;
    stack_.push_back(&p);
    try {
      p.tpl->Read(p.json, p.file, *this);
      p.state = PendingTemplate::State::Read;
    } catch (const ContentError& e) {
      // Set before reporting, because `report_` throws when the caller gave no error list.
      p.state = PendingTemplate::State::Failed;
      report_(e);
    }
    stack_.pop_back();
  }

 private:
  const Resources& index_;
  std::vector<PendingTemplate>& pending_;
  const std::function<void(const ContentError&)>& report_;
  // Mutable because Find is const in the interface yet has to track the nesting.
  mutable std::vector<const PendingTemplate*> stack_;
};
}  // namespace

Resources::Resources() {
  previous_ = CurrentResources();
  CurrentResources() = this;
}

Resources::Resources(const fs::path& contentRoot, ResourcesOptions options)
    : root_(contentRoot), project_(options.project) {
  // A content folder's templates name its own project's layers.
  std::error_code ec;
  // Only a caller that passed no project gets the folder's own. `ownProject_` keeps it alive for
  // as long as `project_` points to it.
  if (!project_ && fs::exists(contentRoot / "project.json", ec)) {
    try {
      ownProject_ = std::make_unique<ProjectSettings>(LoadProject(contentRoot));
      project_ = ownProject_.get();
      options.project = project_;
    } catch (const ContentError&) {
      // A broken project is reported where the project is loaded; the resources keep the Layers table.
    }
  }
  // Loading comes before this index becomes current. If it throws, the destructor does not run,
  // and the current pointer must not be left on a half-made object. Code run during the load
  // therefore has to be handed `this` instead of relying on Current().
  LoadFolder(options);
  previous_ = CurrentResources();
  CurrentResources() = this;
}

// Restores the saved index only if this one is still current, so a later SetCurrent is not undone.
// Nested indexes are expected to end in reverse order of creation.
Resources::~Resources() {
  if (CurrentResources() == this) CurrentResources() = previous_;
}

Resources* Resources::Current() { return CurrentResources(); }
void Resources::SetCurrent(Resources* resources) { CurrentResources() = resources; }

// lower_bound gives the first key not less than `path`, which may be a different key, hence the
// equality test. The search relies on Add keeping the entries sorted.
Asset* Resources::FindAsset(std::string_view path) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const auto& e, std::string_view k) { return e.first < k; });
  return it != entries_.end() && it->first == path ? it->second.get() : nullptr;
}

std::vector<Resources::Entry> Resources::InFolder(std::string_view folder) const {
  while (folder.ends_with('/')) folder.remove_suffix(1);
  std::vector<Entry> out;
  for (const auto& [key, asset] : entries_) {
    // The slash test stops a folder from matching names that merely begin alike: for "UI", the key
    // "UI/Button" passes but "UIExtra/Button" has 'E' at index 2. The key "UI" itself is not
    // inside the folder.
    const bool inside = folder.empty() || (key.size() > folder.size() && key.starts_with(folder) && key[folder.size()] == '/');
    if (inside) out.push_back({key, asset.get()});
  }
  return out;
}

// Inserts at the sorted position, which FindAsset needs. The name and resource path are set from
// `key` before it is moved into the entry.
void Resources::Add(std::string key, std::unique_ptr<Asset> asset) {
  if (!asset) throw std::logic_error("Resources::AddForTests was given no asset");
  if (FindAsset(key)) throw std::logic_error("an asset is already indexed at \"" + key + "\"");
  asset->SetName(LastSegment(key));
  asset->resourcePath_ = key;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const auto& e, const std::string& k) { return e.first < k; });
  entries_.emplace(it, std::move(key), std::move(asset));
}

void Resources::LoadFolder(const ResourcesOptions& options) {
  // Returns normally when errors are being collected, so callers must skip the bad item themselves
  // after reporting it.
  auto report = [&](const ContentError& e) {
    if (!options.errors) throw e;
    options.errors->push_back(e);
  };
  const fs::path dir = root_ / "resources";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;

  std::vector<std::string> files;
  // The error_code overloads keep a listing failure from throwing a filesystem error. The loop
  // stops instead, and the failure is reported below as a ContentError.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string rel = p.lexically_relative(dir).generic_string();
    const std::string display = DisplayPath(root_, "resources/" + rel);
    // A dot folder must also be kept from being entered, since the files in it need not start with
    // a dot.
    if (p.filename().string().starts_with('.')) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // Tested before the folder case, so a link to an outside folder gets this message. Refused
    // links are counted here because they never reach `files`, whose size is added later.
    if (it->is_symlink(ec) && !IsInsideRoot(root_, p)) {
      ++fileCount_;
      report(ContentError(display, "", "a symbolic link that leads out of the content root"));
      continue;
    }
    if (it->is_directory(ec)) {
      // The iterator does not follow folder links by default, so without this report the contents
      // would be missing with no explanation.
      if (it->is_symlink(ec)) {
        ++fileCount_;
        report(ContentError(display, "", "a symbolic link to a folder; resources are read from real folders only"));
      }
      continue;
    }
    files.push_back(rel);
  }
  if (ec) report(ContentError(DisplayPath(root_, "resources"), "", "cannot be listed: " + ec.message()));
  // Directory order is unspecified. Sorting makes the load order repeatable, and with it the
  // choice between clashing files: of "Menu.json" and "Menu.txt", the first takes the key "Menu"
  // and the second is refused.
  std::sort(files.begin(), files.end());
  fileCount_ += files.size();

  // First every file's asset, so that fields read afterwards can name any of them.
  std::vector<PendingSettings> settings;
  std::vector<PendingTemplate> templates;
  std::vector<std::pair<std::string, std::string>> keyFiles;
  for (const auto& rel : files) {
    const std::string display = DisplayPath(root_, "resources/" + rel);
    try {
      std::string key;
      const FileKind kind = KindOf(rel, key);
      if (kind == FileKind::Unknown)
        throw ContentError(display, "", "not a kind of resource the game reads (*.json, *.tpl.json or *.txt)");
      // Only files that loaded this far hold a key; one that failed to parse leaves it free for
      // the next. `keyFiles` exists to name the other file in the message.
      if (FindAsset(key)) {
        auto other = std::find_if(keyFiles.begin(), keyFiles.end(), [&](const auto& kf) { return kf.first == key; });
        throw ContentError(display, "",
                           "has the same resource path \"" + key + "\" as " +
                               (other != keyFiles.end() ? other->second : std::string("another file")) +
                               "; rename one");
      }
      std::unique_ptr<Asset> asset;
      const fs::path full = dir / fs::path(rel);
      if (kind == FileKind::Text) {
        asset = std::make_unique<TextAsset>(ReadTextFile(full, display));
      } else if (kind == FileKind::Template) {
        auto tpl = std::make_unique<Template>();
        templates.push_back({tpl.get(), ReadJsonFile(full, display), display});
        asset = std::move(tpl);
      } else {
        Json json = ReadJsonFile(full, display);
        ReadContext ctx(display);
        if (!json.is_object()) ctx.Expected("an object with \"$type\" and the asset's fields", json);
        auto scope = ctx.Field("$type");
        auto typeIt = json.find("$type");
        if (typeIt == json.end()) ctx.Fail("missing: expected the name of a settings asset type");
        const std::string name = detail::ReadString(*typeIt, ctx);
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) ctx.Fail("expected a registered asset type, got unknown type \"" + name + "\"");
        // The static_cast below depends on this check: Create returns a plain Object, and only the
        // Asset kind may be treated as an Asset.
        if (type->Kind() != TypeKind::Asset)
          ctx.Fail("expected an asset type, got \"" + name + "\", which is " + TypeKindPhrase(type->Kind()));
        asset.reset(static_cast<Asset*>(type->Create().release()));
        settings.push_back({asset.get(), type, std::move(json), display});
      }
      asset->path_ = "resources/" + rel;
      keyFiles.emplace_back(key, display);
      Add(key, std::move(asset));
    } catch (const ContentError& e) {
      report(e);
    }
  }

  // Then the templates, each after those it instances; a broken one leaves the index.
  {
    // A named std::function is needed because FolderTemplates stores a reference. Passing the
    // lambda directly would bind that reference to a temporary.
    const std::function<void(const ContentError&)> reportTemplate = report;
    const FolderTemplates lookup(*this, templates, reportTemplate);
    for (auto& t : templates) lookup.Read(t);
  }
  // Erasing an entry destroys its template and leaves `t.tpl` dangling, so the matching records
  // are dropped straight afterwards, before `templates` is walked again. It also happens before
  // the settings fields are read, so they cannot pick up a failed template.
  for (const auto& t : templates)
    if (t.state == PendingTemplate::State::Failed)
      entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.second.get() == t.tpl; }));
  std::erase_if(templates, [](const PendingTemplate& t) { return t.state == PendingTemplate::State::Failed; });

  std::vector<const PendingSettings*> read;
  for (auto& s : settings) {
    try {
      ReadContext ctx(s.file);
      ctx.assets = this;
      // Fields are read once the index is filled, so two settings assets can name each other.
      // "$type" is passed along because it is a key of the file but not a field of the asset.
      s.type->Fields().Read(s.json, s.type->FieldTarget(s.asset), ctx, {"$type"});
      read.push_back(&s);
    } catch (const ContentError& e) {
      report(e);
    }
  }
  std::vector<const Template*> built;
  for (const auto& t : templates) {
    try {
      // A trial build finds problems that reading alone does not. A template that fails here is
      // reported and gets no content checks, but stays in the index.
      CheckTemplate(*t.tpl, BuildOptions{.assets = this, .project = options.project, .activate = false});
      built.push_back(t.tpl);
    } catch (const ContentError& e) {
      report(e);
    }
  }

  // Last, the checks content types declare (content_validation.h): they may read any asset, and only files
  // that loaded are worth checking.
  auto reportAll = [&](const ContentCheck& check) {
    for (const auto& refusal : check.Refusals()) report(refusal);
  };
  for (const PendingSettings* s : read) {
    ContentCheck check(s->file, this);
    try {
      ContentValidation::CheckAsset(*s->asset, check);
    } catch (const ContentError& e) {
      report(e);
    }
    // Runs even after a thrown error, so refusals gathered before the throw are reported too.
    reportAll(check);
  }
  for (const Template* t : built) {
    ContentCheck check(t->File(), this);
    try {
      ContentValidation::CheckTemplate(*t, check);
    } catch (const ContentError& e) {
      report(e);
    }
    reportAll(check);
  }
}

}  // namespace eng
