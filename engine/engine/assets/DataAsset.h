#pragma once
// Base of designer-authored data assets: read-only records loaded by name
// (Assets::Load<T>) and shared by everyone who asks for the same name.
#include <string>

namespace engine {

class DataAsset {
 public:
  virtual ~DataAsset() = default;
  // The registered type name (set when loaded), unless a class says otherwise.
  virtual std::string TypeName() const { return typeName_; }
  // The name it was loaded by: its file name without ".json".
  const std::string& AssetName() const { return assetName_; }

 private:
  friend class Assets;
  std::string typeName_;
  std::string assetName_;
};

}  // namespace engine
