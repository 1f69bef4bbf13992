#pragma once
// Assets: read-only data loaded from content/resources (settings, text files, templates).
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace eng {

class Resources;

/// Base of every asset. Its name is the file stem ("Game" for resources/Settings/Game.json).
class Asset : public Object {
 public:
  Asset() = default;
  ~Asset() override = default;

  /// The file, relative to the content root ("resources/Settings/Game.json"); empty for assets made in code.
  const std::string& GetPath() const { return path_; }
  /// The key Resources::Load takes: relative to resources/, without extension ("Settings/Game").
  const std::string& ResourcePath() const { return resourcePath_; }
  /// The registered type name for settings assets, else the class's own name.
  virtual const char* TypeName() const;

 private:
  friend class Resources;
  std::string path_;
  std::string resourcePath_;
};

/// A plain text file (*.txt) under resources/.
class TextAsset : public Asset {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const char* TypeName() const override { return "TextAsset"; }
  /// The file's bytes as written (no newline conversion).
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Looks assets up by their resource path while content is read (asset fields in settings and components).
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  /// The asset at `resourcePath` ("Settings/Game"), or null.
  virtual Asset* FindAsset(std::string_view resourcePath) const = 0;
};

}  // namespace eng
