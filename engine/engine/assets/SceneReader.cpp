#include "engine/assets/SceneReader.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/assets/ApplyContext.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/CheckContext.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/JsonDom.h"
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

// A scene file read and checked: its objects with their components and the
// components' field values, ready to build.
struct PreparedField {
  std::string_view key;  // in the parser's buffers, as `value`
  simdjson::dom::element value;
  const FieldInfo* info = nullptr;  // found by CheckFields
};

struct PreparedComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  // Its fields in PreparedFile::fields, by name, each name once (the last
  // one given wins), as a JSON object holds them.
  uint32_t fieldsBegin = 0, fieldsEnd = 0;
};

// Its name is a view into the parser's buffers, its path one into the file's
// PathStore; its components and children are ranges of the file's lists, so
// an object costs no allocation of its own and is freed with the lists.
struct PreparedObject {
  std::string_view name;
  std::string_view path;
  bool active = true;
  uint32_t componentsBegin = 0, componentsEnd = 0;
  uint32_t childrenBegin = 0, childrenEnd = 0;
};

// Object paths side by side in blocks that never move, so views stay valid.
class PathStore {
 public:
  std::string_view Join(std::string_view parent, std::string_view name) {
    const size_t n = parent.empty() ? name.size() : parent.size() + 1 + name.size();
    if (left_ < n) {
      const size_t size = std::max(n, kBlock);
      blocks_.emplace_back(new char[size]);
      next_ = blocks_.back().get();
      left_ = size;
    }
    char* at = next_;
    if (!parent.empty()) {
      std::copy(parent.begin(), parent.end(), at);
      at[parent.size()] = '/';
      std::copy(name.begin(), name.end(), at + parent.size() + 1);
    } else {
      std::copy(name.begin(), name.end(), at);
    }
    next_ += n;
    left_ -= n;
    return {at, n};
  }

 private:
  static constexpr size_t kBlock = 64u << 10;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

// What reading a scene needs that keeps its size from one scene to the next:
// the parser's buffers and the prepared lists, so a scene read after another
// neither allocates them again nor touches fresh pages. A prepared scene
// holds one until it is gone: its field values are views into the parser.
struct Workspace {
  std::string text;  // the file, when read from one
  simdjson::dom::parser parser;
  std::vector<PreparedObject> objects;
  std::vector<PreparedComponent> components;
  std::vector<PreparedField> fields;
};

class WorkspacePool {
 public:
  static std::unique_ptr<Workspace> Take() {
    WorkspacePool& p = Shared();
    std::lock_guard lock(p.mutex_);
    if (p.free_.empty()) return std::make_unique<Workspace>();
    auto work = std::move(p.free_.back());
    p.free_.pop_back();
    return work;
  }
  static void Give(std::unique_ptr<Workspace> work) {
    work->objects.clear();
    work->components.clear();
    work->fields.clear();
    WorkspacePool& p = Shared();
    std::lock_guard lock(p.mutex_);
    // Two are enough for a scene being built while the next is read.
    if (p.free_.size() < 2) p.free_.push_back(std::move(work));
  }

 private:
  static WorkspacePool& Shared() {
    static WorkspacePool pool;
    return pool;
  }
  std::mutex mutex_;
  std::vector<std::unique_ptr<Workspace>> free_;
};

struct PreparedFile : PreparedScene {
  ~PreparedFile() override { WorkspacePool::Give(std::move(work)); }
  std::string label;
  size_t textBytes = 0;
  const TypeRegistry* registry = nullptr;
  std::unique_ptr<Workspace> work = WorkspacePool::Take();
  simdjson::dom::parser& parser = work->parser;
  // Roots first, then each object's children side by side.
  std::vector<PreparedObject>& objects = work->objects;
  uint32_t rootCount = 0;
  std::vector<PreparedComponent>& components = work->components;
  std::vector<PreparedField>& fields = work->fields;
  PathStore paths;
};

// Keys are views of the objects' own paths, so a path is neither copied nor
// freed again; the objects stay put once walked (their lists are reserved).
class Index final : public ObjectIndex {
 public:
  Index(const TypeInfo* transform, const PreparedFile& file) : transform_(transform), f_(file) {}
  bool HasObject(const std::string& path) const override { return objects_.count(path) != 0; }
  bool HasComponent(const std::string& path, const TypeInfo& type) const override {
    auto it = objects_.find(path);
    if (it == objects_.end()) return false;
    // Every object has a transform, listed or not.
    if (transform_ && transform_->IsA(type)) return true;
    const PreparedObject& o = f_.objects[it->second];
    for (uint32_t i = o.componentsBegin; i < o.componentsEnd; ++i)
      if (f_.components[i].type->IsA(type)) return true;
    return false;
  }
  // The first object of a path wins, as Scene::Find finds it.
  void Add(std::string_view path, uint32_t object) { objects_.try_emplace(path, object); }
  void Reserve(size_t objects) { objects_.reserve(objects); }

 private:
  const TypeInfo* transform_;
  const PreparedFile& f_;
  std::unordered_map<std::string_view, uint32_t> objects_;
};

// "file: path: ", made only for a message.
struct ObjectAt {
  const std::string& label;
  std::string_view path;
  std::string operator()() const { return label + ": " + std::string(path) + ": "; }
};

// One walk over the parsed text: checks the layout and keeps what Build
// needs, field values as nlohmann values; then checks the fields, once the
// whole tree is known so references can point anywhere in it.
class Reader {
 public:
  explicit Reader(PreparedFile& file)
      : f_(file), reg_(*file.registry), index_(reg_.Find<Transform>(), file) {}

  void Run(simdjson::dom::element doc) {
    simdjson::dom::object top;
    if (doc.get_object().get(top) != simdjson::SUCCESS)
      Fail("expected a JSON object with \"objects\"");
    simdjson::dom::element name, objects;
    bool hasName = false, hasObjects = false;
    for (simdjson::dom::key_value_pair kv : top) {
      if (kv.key == "name") {
        name = kv.value;
        hasName = true;
      } else if (kv.key == "objects") {
        objects = kv.value;
        hasObjects = true;
      } else {
        Fail("unknown key \"" + std::string(kv.key) + "\"");
      }
    }
    if (hasName && !name.is_string()) Fail("\"name\" must be a string");
    if (!hasObjects || !objects.is_array()) Fail("\"objects\" must be an array");
    if (hasName) f_.name = std::string(std::string_view(name));
    const simdjson::dom::array roots(objects);
    // Guesses from the text's size (an object takes a few hundred bytes, a
    // field some tens), so the lists of a large scene do not grow by copying.
    index_.Reserve(f_.textBytes / 512);
    f_.objects.reserve(f_.textBytes / 512);
    f_.components.reserve(f_.textBytes / 128);
    f_.fields.reserve(f_.textBytes / 32);
    f_.rootCount = static_cast<uint32_t>(roots.size());
    f_.objects.resize(f_.rootCount);
    uint32_t i = 0;
    for (simdjson::dom::element o : roots) Walk(o, "", "objects", i, i), ++i;
    CheckFields(0, f_.rootCount);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw AssetError(f_.label + ": " + what); }

  // Reads the object at `self` in f_.objects; `self` is an index, as the
  // list grows (and moves) while its children are read.
  void Walk(simdjson::dom::element o, std::string_view parent, const char* list, size_t i,
            uint32_t self) {
    auto where = [&] {
      return (parent.empty() ? "" : std::string(parent) + ": ") + list + "[" + std::to_string(i) +
             "]: ";
    };
    simdjson::dom::object fields;
    if (o.get_object().get(fields) != simdjson::SUCCESS) Fail(where() + "expected an object");
    simdjson::dom::element name, active, comps, kids;
    bool hasName = false, hasActive = false, hasComps = false, hasKids = false;
    std::string_view unknown;
    for (simdjson::dom::key_value_pair kv : fields) {
      if (kv.key == "name") {
        name = kv.value, hasName = true;
      } else if (kv.key == "active") {
        active = kv.value, hasActive = true;
      } else if (kv.key == "components") {
        comps = kv.value, hasComps = true;
      } else if (kv.key == "children") {
        kids = kv.value, hasKids = true;
      } else if (unknown.empty()) {
        unknown = kv.key;
      }
    }
    if (!hasName || !name.is_string()) Fail(where() + "\"name\" must be a string");
    const std::string_view objectName(name);
    if (objectName.empty() || objectName.find('/') != std::string_view::npos)
      Fail(where() + "object name \"" + std::string(objectName) +
           "\" must be non-empty and without '/'");
    const std::string_view path = f_.paths.Join(parent, objectName);
    f_.objects[self].name = objectName;
    f_.objects[self].path = path;
    const ObjectAt at{f_.label, path};
    if (hasActive && !active.is_bool()) throw AssetError(at() + "\"active\" must be true or false");
    if (hasComps && !comps.is_array()) throw AssetError(at() + "\"components\" must be an array");
    if (hasKids && !kids.is_array()) throw AssetError(at() + "\"children\" must be an array");
    if (!unknown.empty()) throw AssetError(at() + "unknown key \"" + std::string(unknown) + "\"");
    if (hasActive) f_.objects[self].active = bool(active);

    index_.Add(path, self);
    if (hasComps) {
      const simdjson::dom::array list(comps);
      const auto begin = static_cast<uint32_t>(f_.components.size());
      f_.components.resize(begin + list.size());
      uint32_t k = begin;
      for (simdjson::dom::element c : list) ReadComponent(c, at, f_.components[k++]);
      f_.objects[self].componentsBegin = begin;
      f_.objects[self].componentsEnd = k;
    }
    if (hasKids) {
      const simdjson::dom::array list(kids);
      const auto begin = static_cast<uint32_t>(f_.objects.size());
      f_.objects.resize(begin + list.size());
      f_.objects[self].childrenBegin = begin;
      f_.objects[self].childrenEnd = static_cast<uint32_t>(f_.objects.size());
      uint32_t k = 0;
      for (simdjson::dom::element kid : list) Walk(kid, path, "children", k, begin + k), ++k;
    }
  }

  void ReadComponent(simdjson::dom::element c, const ObjectAt& at, PreparedComponent& out) {
    simdjson::dom::object keys;
    simdjson::dom::element type, enabled, fields;
    bool hasType = false, hasEnabled = false, hasFields = false;
    std::string_view unknown;
    if (c.get_object().get(keys) == simdjson::SUCCESS) {
      for (simdjson::dom::key_value_pair kv : keys) {
        if (kv.key == "type") {
          type = kv.value, hasType = true;
        } else if (kv.key == "enabled") {
          enabled = kv.value, hasEnabled = true;
        } else if (kv.key == "fields") {
          fields = kv.value, hasFields = true;
        } else if (unknown.empty()) {
          unknown = kv.key;
        }
      }
    }
    if (!hasType || !type.is_string()) throw AssetError(at() + "a component needs a \"type\"");
    const std::string_view tn = std::string_view(type);
    out.type = FindType(tn);
    if (!out.type || out.type->Kind() != TypeKind::Component)
      throw AssetError(at() + "unknown component type \"" + std::string(tn) + "\"");
    if (!out.type->CanCreate())
      throw AssetError(at() + "component type " + std::string(tn) +
                       " cannot be created (abstract)");
    auto prefix = [&] { return at() + "component " + std::string(tn) + ": "; };
    if (hasEnabled && !enabled.is_bool())
      throw AssetError(prefix() + "\"enabled\" must be true or false");
    if (hasFields && !fields.is_object())
      throw AssetError(prefix() + "\"fields\" must be an object");
    if (!unknown.empty())
      throw AssetError(prefix() + "unknown key \"" + std::string(unknown) + "\"");
    if (hasEnabled) out.enabled = bool(enabled);
    if (hasFields) AddFields(simdjson::dom::object(fields), out);
  }

  // The order of std::string_view's <, told by the first letter where it
  // differs, without a call to compare the rest.
  static bool KeyBefore(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
      return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
  }

  void AddFields(simdjson::dom::object fields, PreparedComponent& out) {
    auto& all = f_.fields;
    const size_t begin = all.size();
    for (simdjson::dom::key_value_pair kv : fields) all.push_back({kv.key, kv.value, nullptr});
    // By name, a repeated name's last value kept: what a nlohmann object
    // made of the same text holds, in the order it is walked. A component
    // has a handful of fields: a stable insertion sort, no scratch buffer.
    for (size_t i = begin + 1; i < all.size(); ++i) {
      PreparedField moving = all[i];
      size_t j = i;
      for (; j > begin && KeyBefore(moving.key, all[j - 1].key); --j) all[j] = all[j - 1];
      all[j] = moving;
    }
    size_t kept = begin;
    for (size_t i = begin; i < all.size(); ++i) {
      if (i + 1 < all.size() && all[i + 1].key == all[i].key) continue;
      all[kept++] = all[i];
    }
    all.resize(kept);
    out.fieldsBegin = static_cast<uint32_t>(begin);
    out.fieldsEnd = static_cast<uint32_t>(kept);
  }

  // Objects [begin, end) and their children, depth first.
  void CheckFields(uint32_t begin, uint32_t end) {
    CheckContext ctx{reg_, &index_};
    for (uint32_t at = begin; at < end; ++at) {
      const PreparedObject& o = f_.objects[at];
      for (uint32_t ci = o.componentsBegin; ci < o.componentsEnd; ++ci) {
        const PreparedComponent& c = f_.components[ci];
        auto prefix = [&] {
          return f_.label + ": " + std::string(o.path) + ": component " + c.type->Name() + ": ";
        };
        for (uint32_t i = c.fieldsBegin; i < c.fieldsEnd; ++i) {
          PreparedField& f = f_.fields[i];
          f.info = FindField(*c.type, i - c.fieldsBegin, f.key);
          if (!f.info) throw AssetError(prefix() + "unknown field \"" + std::string(f.key) + "\"");
          try {
            f.info->type->CheckDom(f.value, ctx);
          } catch (const FieldError& e) {
            throw AssetError(ApplyContext::Message(prefix(), std::string(f.key), e));
          }
        }
      }
      CheckFields(o.childrenBegin, o.childrenEnd);
    }
  }

  PreparedFile& f_;
  const TypeRegistry& reg_;
  Index index_;

  // A scene names a handful of types, each many times over: the last ones
  // found are asked first, by view, before the registry's table.
  const TypeInfo* FindType(std::string_view name) {
    for (const auto& [n, t] : recentTypes_)
      if (n == name) return t;
    const TypeInfo* t = reg_.Find(std::string(name));
    if (t && recentTypes_.size() < 16) recentTypes_.emplace_back(name, t);
    return t;
  }
  // Components of one type mostly list the same fields: the field found at
  // the same place in the last such component is tried first.
  const FieldInfo* FindField(const TypeInfo& type, size_t at, std::string_view key) {
    auto it = std::find_if(recentFields_.begin(), recentFields_.end(),
                           [&](const auto& r) { return r.first == &type; });
    if (it == recentFields_.end()) {
      if (recentFields_.size() >= 16) return type.FindField(key);
      it = recentFields_.insert(recentFields_.end(), {&type, {}});
    }
    auto& seen = it->second;
    if (at < seen.size() && seen[at]->name == key) return seen[at];
    const FieldInfo* info = type.FindField(key);
    if (info) {
      if (at >= seen.size()) seen.resize(at + 1, info);
      seen[at] = info;
    }
    return info;
  }
  // Views into the parser's buffers, which outlive the reader.
  std::vector<std::pair<std::string_view, const TypeInfo*>> recentTypes_;
  std::vector<std::pair<const TypeInfo*, std::vector<const FieldInfo*>>> recentFields_;
};

class Builder {
 public:
  Builder(PreparedFile& f, Scene& scene)
      : f_(f),
        scene_(scene),
        ctx_{*f.registry, &scene, {}, {}},
        plain_(f.registry->Find<Transform>()) {}

  void Run() {
    for (uint32_t i = 0; i < f_.rootCount; ++i) BuildObject(f_.objects[i], nullptr);
    ctx_.RunDeferred();
  }

 private:
  void BuildObject(const PreparedObject& o, SceneObject* parent) {
    name_.assign(o.name);
    // An object whose first transform is of a derived type is made with it,
    // rather than with a plain one replaced at once.
    std::unique_ptr<Transform> transform;
    for (uint32_t ci = o.componentsBegin; ci < o.componentsEnd; ++ci) {
      const TypeInfo& type = *f_.components[ci].type;
      if (!type.IsTransform()) continue;
      if (&type != plain_) transform.reset(static_cast<Transform*>(type.MakeComponent().release()));
      break;
    }
    SceneObject* obj = parent ? parent->CreateChild(name_, std::move(transform))
                              : scene_.CreateRoot(name_, std::move(transform));
    obj->ReserveComponents(1 + o.componentsEnd - o.componentsBegin);
    if (!o.active) obj->SetActive(false);
    for (uint32_t ci = o.componentsBegin; ci < o.componentsEnd; ++ci) {
      const PreparedComponent& c = f_.components[ci];
      Component* comp = Add(*obj, *c.type);
      if (!c.enabled) comp->SetEnabled(false);
      if (c.fieldsBegin == c.fieldsEnd) continue;
      // Assigned in place: the string keeps its buffer from one component to the next.
      ctx_.prefix.assign(f_.label).append(": ").append(o.path).append(": component ");
      ctx_.prefix.append(c.type->Name()).append(": ");
      for (uint32_t i = c.fieldsBegin; i < c.fieldsEnd; ++i) {
        const PreparedField& f = f_.fields[i];
        ctx_.field.assign(f.key);
        try {
          f.info->applyDom(comp, f.value, ctx_);
        } catch (const FieldError& e) {
          throw AssetError(ApplyContext::Message(ctx_.prefix, ctx_.field, e));
        }
      }
    }
    for (uint32_t k = o.childrenBegin; k < o.childrenEnd; ++k) BuildObject(f_.objects[k], obj);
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
  std::string name_;       // the object's name, its buffer kept from one to the next
  const TypeInfo* plain_;  // Transform's own entry
};

}  // namespace

namespace {
std::unique_ptr<PreparedScene> Read(std::unique_ptr<PreparedFile> f, const std::string& text,
                                    const std::string& label, const TypeRegistry& registry) {
  f->label = label;
  f->textBytes = text.size();
  f->registry = &registry;
  if (text.size() > SceneReader::kMaxFileBytes)
    throw AssetError(label + ": file too large (" + std::to_string(text.size()) + " bytes)");
  f->name = fs::path(label).stem().string();  // unless the file names itself
  Reader(*f).Run(JsonDom::Parse(f->parser, text, label, SceneReader::kMaxDepth));
  return f;
}
}  // namespace

std::unique_ptr<PreparedScene> SceneReader::PrepareText(const std::string& text,
                                                        const std::string& label,
                                                        const TypeRegistry& registry) {
  return Read(std::make_unique<PreparedFile>(), text, label, registry);
}

std::unique_ptr<PreparedScene> SceneReader::Prepare(const std::string& path,
                                                    const TypeRegistry& registry) {
  fs::path p(path);
  if (p.is_relative()) p = AssetLocator::Root() / "scenes" / p;
  std::string label = p.filename().string();
  std::error_code ec;
  if (!fs::is_regular_file(p, ec))
    throw AssetError(label + ": no such scene file (" + p.string() + ")");
  // Read into the workspace's buffer: a scene after another touches no fresh pages.
  auto f = std::make_unique<PreparedFile>();
  std::string& text = f->work->text;
  JsonFile::ReadText(p, label, kMaxFileBytes, text);
  return Read(std::move(f), text, label, registry);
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
