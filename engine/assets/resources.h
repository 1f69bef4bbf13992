#pragma once
// The resources index: every file under <content root>/resources, loaded when the index is made.
//   *.tpl.json  a Template (an object hierarchy, see object_entry.h)
//   *.json      a settings asset: {"$type": "GameSettings", ...its fields}
//   *.txt       a TextAsset
// Files and folders whose names start with '.' are skipped; any other file is an error. Assets are found by
// their path below resources/ without extension ("Settings/Game"); lists come in that path's byte order.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/content_error.h"

namespace eng {

struct ProjectSettings;

struct ResourcesOptions {
  /// Layer and tag names templates are checked against; without it those of the content root's own
  /// project.json, and without that file layers come from the Layers table and tags are not checked.
  const ProjectSettings* project = nullptr;
  /// When set, every bad file is reported here and the others still load; otherwise the first one throws.
  std::vector<ContentError>* errors = nullptr;
};

class Resources : public AssetResolver {
 public:
  /// An empty index (add assets with AddForTests). Becomes the current index until destroyed.
  Resources();
  /// Loads every file under <contentRoot>/resources: first each file's asset, then every settings asset's
  /// fields (asset fields may name any other asset) and a check of every template. A missing resources folder
  /// is an empty index. Becomes the current index until destroyed.
  explicit Resources(const std::filesystem::path& contentRoot, ResourcesOptions options = {});
  ~Resources() override;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  /// The index game code reads through; set by whoever made it (or SetCurrent). May be null.
  static Resources* Current();
  static void SetCurrent(Resources* resources);

  /// Every asset below `folder` ("" for all) whose type is T or derives from T, in path order.
  template <class T = Asset>
  std::vector<T*> LoadAll(std::string_view folder = "") const {
    std::vector<T*> out;
    for (const auto& [key, asset] : InFolder(folder))
      if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
    return out;
  }
  /// The asset at `path` ("TextFiles/names") when it is a T; null otherwise.
  template <class T = Asset>
  T* Load(std::string_view path) const {
    return dynamic_cast<T*>(FindAsset(path));
  }
  Asset* FindAsset(std::string_view path) const override;

  /// Adds an asset made in code at `path` (no extension); its name becomes the path's last segment.
  /// Throws std::logic_error when the path is taken.
  template <class T>
  T* AddForTests(std::string path, std::unique_ptr<T> asset) {
    T* raw = asset.get();
    Add(std::move(path), std::unique_ptr<Asset>(std::move(asset)));
    return raw;
  }

  std::size_t Count() const { return entries_.size(); }
  /// Files found under resources/, loaded or not.
  std::size_t FileCount() const { return fileCount_; }
  const std::filesystem::path& ContentRoot() const { return root_; }
  /// The project the files were checked against (layer and tag names); null when none was given. It is the
  /// caller's, as given in the options.
  const ProjectSettings* Project() const { return project_; }

 private:
  struct Entry {
    std::string key;
    Asset* asset;
  };
  std::vector<Entry> InFolder(std::string_view folder) const;
  void Add(std::string key, std::unique_ptr<Asset> asset);
  void LoadFolder(const ResourcesOptions& options);

  std::filesystem::path root_;
  const ProjectSettings* project_ = nullptr;
  std::unique_ptr<ProjectSettings> ownProject_;  // the content root's, when the caller gave none
  std::vector<std::pair<std::string, std::unique_ptr<Asset>>> entries_;  // sorted by key
  std::size_t fileCount_ = 0;
  Resources* previous_ = nullptr;
};

}  // namespace eng
