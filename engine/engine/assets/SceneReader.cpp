#include "engine/assets/SceneReader.h"

#include <unordered_map>

#include "engine/assets/ApplyContext.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/CheckContext.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ValueType.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AssetLocator.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct PreparedFile : PreparedScene {
  Json doc;
  std::string label;
  const TypeRegistry* registry = nullptr;
  // Component types in the order Build meets them.
  std::vector<const TypeInfo*> types;
};

class Index final : public ObjectIndex {
 public:
  bool HasObject(const std::string& path) const override { return objects_.count(path) != 0; }
  bool HasComponent(const std::string& path, const TypeInfo& type) const override {
    auto it = objects_.find(path);
    if (it == objects_.end()) return false;
    for (const TypeInfo* t : it->second)
      if (t->IsA(type)) return true;
    return false;
  }
  // The first object of a path wins, as Scene::Find finds it.
  std::vector<const TypeInfo*>* Add(const std::string& path, bool& fresh) {
    auto [it, inserted] = objects_.try_emplace(path);
    fresh = inserted;
    return &it->second;
  }

 private:
  std::unordered_map<std::string, std::vector<const TypeInfo*>> objects_;
};

class Checker {
 public:
  Checker(PreparedFile& file) : f_(file), reg_(*file.registry) {}

  void Run() {
    const Json& doc = f_.doc;
    if (!doc.is_object()) Fail("expected a JSON object with \"objects\"");
    for (auto& [key, value] : doc.items())
      if (key != "name" && key != "objects") Fail("unknown key \"" + key + "\"");
    if (doc.contains("name") && !doc["name"].is_string()) Fail("\"name\" must be a string");
    if (!doc.contains("objects") || !doc["objects"].is_array())
      Fail("\"objects\" must be an array");
    // First the tree, so references can point anywhere in it; then the fields.
    const Json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      Walk(objects[i], "", "objects[" + std::to_string(i) + "]");
    CheckContext ctx{reg_, &index_};
    size_t k = 0;
    for (auto& [prefix, comp] : fields_) {
      const TypeInfo* type = f_.types[k++];
      if (!comp) continue;
      for (auto& [key, value] : comp->items()) {
        const FieldInfo* field = type->FindField(key);
        if (!field) throw AssetError(prefix + "unknown field \"" + key + "\"");
        try {
          field->type->Check(value, ctx);
        } catch (const FieldError& e) {
          throw AssetError(ApplyContext::Message(prefix, key, e));
        }
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw AssetError(f_.label + ": " + what); }

  void Walk(const Json& o, const std::string& parent, const std::string& where) {
    if (!o.is_object())
      Fail((parent.empty() ? "" : parent + ": ") + where + ": expected an object");
    auto name = o.find("name");
    if (name == o.end() || !name->is_string())
      Fail((parent.empty() ? "" : parent + ": ") + where + ": \"name\" must be a string");
    const std::string& n = name->get_ref<const std::string&>();
    if (n.empty() || n.find('/') != std::string::npos)
      Fail((parent.empty() ? "" : parent + ": ") + where + ": object name \"" + n +
           "\" must be non-empty and without '/'");
    std::string path = parent.empty() ? n : parent + "/" + n;
    std::string at = f_.label + ": " + path + ": ";
    for (auto& [key, value] : o.items()) {
      if (key == "name") continue;
      if (key == "active") {
        if (!value.is_boolean()) throw AssetError(at + "\"active\" must be true or false");
      } else if (key == "components" || key == "children") {
        if (!value.is_array()) throw AssetError(at + "\"" + key + "\" must be an array");
      } else {
        throw AssetError(at + "unknown key \"" + key + "\"");
      }
    }
    bool fresh = false;
    std::vector<const TypeInfo*>* types = index_.Add(path, fresh);
    // Every object has a transform, listed or not.
    const TypeInfo* transform = reg_.Find<Transform>();
    if (fresh && transform) types->push_back(transform);
    if (auto comps = o.find("components"); comps != o.end()) {
      for (const Json& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw AssetError(at + "a component needs a \"type\"");
        const std::string& tn = c["type"].get_ref<const std::string&>();
        const TypeInfo* type = reg_.Find(tn);
        if (!type || type->Kind() != TypeKind::Component)
          throw AssetError(at + "unknown component type \"" + tn + "\"");
        if (!type->CanCreate())
          throw AssetError(at + "component type " + tn + " cannot be created (abstract)");
        std::string prefix = at + "component " + tn + ": ";
        const Json* fields = nullptr;
        for (auto& [key, value] : c.items()) {
          if (key == "type") continue;
          if (key == "enabled") {
            if (!value.is_boolean()) throw AssetError(prefix + "\"enabled\" must be true or false");
          } else if (key == "fields") {
            if (!value.is_object()) throw AssetError(prefix + "\"fields\" must be an object");
            fields = &value;
          } else {
            throw AssetError(prefix + "unknown key \"" + key + "\"");
          }
        }
        if (fresh) types->push_back(type);
        f_.types.push_back(type);
        fields_.emplace_back(std::move(prefix), fields);
      }
    }
    if (auto kids = o.find("children"); kids != o.end())
      for (size_t i = 0; i < kids->size(); ++i)
        Walk((*kids)[i], path, "children[" + std::to_string(i) + "]");
  }

  PreparedFile& f_;
  const TypeRegistry& reg_;
  Index index_;
  std::vector<std::pair<std::string, const Json*>> fields_;
};

class Builder {
 public:
  Builder(PreparedFile& f, Scene& scene)
      : f_(f), scene_(scene), ctx_{*f.registry, &scene, {}, {}} {}

  void Run() {
    for (const Json& o : f_.doc["objects"]) BuildObject(o, nullptr, "");
    ctx_.RunDeferred();
  }

 private:
  void BuildObject(const Json& o, SceneObject* parent, const std::string& parentPath) {
    const std::string& name = o["name"].get_ref<const std::string&>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SceneObject* obj = scene_.CreateRoot(name);
    if (parent) obj->SetParent(parent, false);
    if (auto a = o.find("active"); a != o.end() && !a->get<bool>()) obj->SetActive(false);
    if (auto comps = o.find("components"); comps != o.end()) {
      for (const Json& c : *comps) {
        const TypeInfo* type = f_.types[next_++];
        Component* comp = Add(*obj, *type);
        if (auto e = c.find("enabled"); e != c.end() && !e->get<bool>()) comp->SetEnabled(false);
        auto fields = c.find("fields");
        if (fields == c.end()) continue;
        ctx_.prefix = f_.label + ": " + path + ": component " + type->Name() + ": ";
        for (auto& [key, value] : fields->items()) {
          ctx_.field = key;
          try {
            type->FindField(key)->apply(comp, value, ctx_);
          } catch (const FieldError& e) {
            throw AssetError(ApplyContext::Message(ctx_.prefix, key, e));
          }
        }
      }
    }
    if (auto kids = o.find("children"); kids != o.end())
      for (const Json& k : *kids) BuildObject(k, obj, path);
  }

  static Component* Add(SceneObject& obj, const TypeInfo& type) {
    if (type.IsTransform()) {
      // The object's transform is configured when it is already a `type`,
      // else replaced by the derived one.
      Transform& t = obj.GetTransform();
      if (type.IsInstance(&t)) return &t;
    }
    return obj.AddComponent(type.MakeComponent());
  }

  PreparedFile& f_;
  Scene& scene_;
  ApplyContext ctx_;
  size_t next_ = 0;
};

std::unique_ptr<PreparedScene> Check(std::unique_ptr<PreparedFile> f) {
  Checker(*f).Run();
  return f;
}

}  // namespace

std::unique_ptr<PreparedScene> SceneReader::PrepareText(const std::string& text,
                                                        const std::string& label,
                                                        const TypeRegistry& registry) {
  auto f = std::make_unique<PreparedFile>();
  f->label = label;
  f->registry = &registry;
  if (text.size() > kMaxFileBytes)
    throw AssetError(label + ": file too large (" + std::to_string(text.size()) + " bytes)");
  f->doc = JsonFile::Parse(text, label, kMaxDepth);
  auto stem = fs::path(label).stem().string();
  f->name = f->doc.is_object() && f->doc.contains("name") && f->doc["name"].is_string()
                ? f->doc["name"].get<std::string>()
                : stem;
  return Check(std::move(f));
}

std::unique_ptr<PreparedScene> SceneReader::Prepare(const std::string& path,
                                                    const TypeRegistry& registry) {
  fs::path p(path);
  if (p.is_relative()) p = AssetLocator::Root() / "scenes" / p;
  std::string label = p.filename().string();
  std::error_code ec;
  if (!fs::is_regular_file(p, ec))
    throw AssetError(label + ": no such scene file (" + p.string() + ")");
  return PrepareText(JsonFile::ReadText(p, label, kMaxFileBytes), label, registry);
}

void SceneReader::Build(PreparedScene& prepared, Scene& scene) {
  auto* f = dynamic_cast<PreparedFile*>(&prepared);
  if (!f) throw std::logic_error("SceneReader::Build: not a prepared scene file");
  Builder(*f, scene).Run();
}

std::vector<std::string> SceneReader::ReadBuildList(const fs::path& file) {
  std::string label = file.filename().string();
  Json j = JsonFile::Read(file, label, 1u << 20, 8);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw AssetError(label + ": expected {\"scenes\": [scene files by build index]}");
  std::vector<std::string> out;
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& s = j["scenes"][i];
    if (!s.is_string())
      throw AssetError(label + ": scene " + std::to_string(i) + " must be a file name");
    fs::path p = file.parent_path() / s.get<std::string>();
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
      throw AssetError(label + ": scene " + std::to_string(i) + " \"" + s.get<std::string>() +
                       "\" does not exist");
    out.push_back(p.string());
  }
  return out;
}

void SceneReader::Install(Runtime& runtime, const TypeRegistry& registry) {
  const TypeRegistry* reg = &registry;
  SceneSource source;
  source.prepare = [reg](const std::string& path) { return Prepare(path, *reg); };
  source.build = [](PreparedScene& prepared, Scene& scene) { Build(prepared, scene); };
  runtime.Scenes().SetSource(std::move(source));
  fs::path root = AssetLocator::Root();
  if (root.empty()) return;
  fs::path list = root / "scenes" / "build.json";
  std::error_code ec;
  if (fs::is_regular_file(list, ec)) runtime.Scenes().SetBuildList(ReadBuildList(list));
}

}  // namespace engine
