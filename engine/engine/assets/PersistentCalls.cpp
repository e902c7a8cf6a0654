/*
 * Keeps a list of method calls on components and runs them on demand. Calls get into the list in
 * two ways: Add takes a live component and checks the method against the registry, while
 * CallsValue reads them from a scene file. The file route has three stages: Check validates the
 * JSON, Apply copies it into Call records, and a deferred step finds the live objects and appends
 * the finished call. Invoke then uses only the resolved reference, the invoker and the argument;
 * the stored names serve messages and lookups.
 */
#include "engine/assets/PersistentCalls.h"

#include "engine/assets/JsonFile.h"

#include <limits>
#include <stdexcept>

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// The words complete "takes ... argument" in the error messages, so None gives "takes no
// argument".
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

void PersistentCalls::Add(Component& target, const std::string& method, CallArgument argument) {
  Add(target, method, std::move(argument), TypeRegistry::Global());
}

// All checks come before the append, so a throw leaves the list as it was. The MethodInfo is kept
// by pointer and must outlive the list.
void PersistentCalls::Add(Component& target, const std::string& method, CallArgument argument,
                          const TypeRegistry& registry) {
  const TypeInfo* type = registry.Find(std::type_index(typeid(target)));
  if (!type)
    throw std::invalid_argument("PersistentCalls: " + target.TypeName() + " is not registered");
  const MethodInfo* m = type->FindMethod(method);
  if (!m)
    throw std::invalid_argument("PersistentCalls: " + type->Name() + " has no method \"" + method +
                                "\"");
  // The kinds must be equal, with no conversion: an Int argument is refused for a method that
  // takes a Float.
  if (m->arg != argument.kind)
    throw std::invalid_argument("PersistentCalls: " + type->Name() + "." + method + " takes " +
                                ArgKindName(m->arg) + " argument");
  Call call;
  // A component without an owner gets an empty path; the call still runs, since Invoke goes by the
  // resolved reference.
  call.target = target.OwnerPtr() ? target.Owner().Path() : std::string();
  call.component = type->Name();
  call.method = method;
  call.argument = std::move(argument);
  call.resolved = Ref<Component>(&target);
  call.invoker = m;
  calls_.push_back(std::move(call));
}

void PersistentCalls::Invoke() const {
  // By index: a listener may add calls; those run from the next Invoke.
  size_t n = calls_.size();
  // n is fixed at the start to leave out calls added meanwhile; the second test ends the loop if a
  // listener clears the list.
  for (size_t i = 0; i < n && i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    Component* c = call.resolved.Get();
    if (!c || !call.invoker) continue;
    CallArgument arg = call.argument;
    try {
      call.invoker->invoke(c, arg);
    } catch (const std::exception& e) {
      Runtime::ReportException(c, call.method.c_str(), &e);
    } catch (...) {
      // Something other than a std::exception was thrown, so there is no exception object to pass
      // on.
      Runtime::ReportException(c, call.method.c_str(), nullptr);
    }
  }
}

namespace detail {
namespace {

// A null pointer means the key is absent, which only a method without an argument accepts. A JSON
// null is accepted by such a method and by one that takes an object.
void CheckArgument(const Json* a, const MethodInfo& m, const std::string& type,
                   const CheckContext& ctx) {
  std::string takes = type + "." + m.name + " takes " + ArgKindName(m.arg) + " argument";
  if (m.arg == ArgKind::None) {
    if (a && !a->is_null()) throw FieldError(takes);
    return;
  }
  if (!a) throw FieldError(takes);
  bool ok = false;
  switch (m.arg) {
    case ArgKind::Int:
      ok = a->is_number_integer() && a->get<int64_t>() >= std::numeric_limits<int>::min() &&
           a->get<int64_t>() <= std::numeric_limits<int>::max();
      break;
    case ArgKind::Float:
      // Whole numbers pass as well: 3 is a valid float argument.
      ok = JsonFile::IsFiniteFloat(*a);
      break;
    case ArgKind::String:
      ok = a->is_string();
      break;
    case ArgKind::Bool:
      ok = a->is_boolean();
      break;
    case ArgKind::Object:
      // An explicit null means no object; Apply then leaves the path empty and nothing is looked
      // up.
      if (a->is_null()) return;
      // Exactly one key is allowed, so {"ref": "A", "x": 1} is refused. The contains test must
      // come before the lookup, as indexing a const value needs an existing key.
      ok = a->is_object() && a->size() == 1 && a->contains("ref") && (*a)["ref"].is_string();
      if (ok && !ctx.objects->HasObject((*a)["ref"].get<std::string>()))
        throw FieldError("no object \"" + (*a)["ref"].get<std::string>() + "\" in this scene");
      break;
    case ArgKind::None:
      break;
  }
  if (!ok) throw FieldError(takes);
}

// Apply repeats none of Check's tests: it indexes keys and follows registry pointers directly, so
// the same JSON must have passed Check with the same registry first.
class CallsValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    if (!j.is_array())
      throw FieldError(
          "expected an array of calls {\"target\", \"component\", \"method\", \"argument\"}");
    // An empty array is fine anywhere. Past this line a non-empty one has an object index, which
    // CheckCall and CheckArgument use without testing it.
    if (!ctx.objects && !j.empty()) throw FieldError("calls are possible in scene files only");
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        CheckCall(j[i], ctx);
      } catch (const FieldError& e) {
        // Adds the call's place, so a fault in the third call is reported at "[2]".
        throw e.Inside("[" + std::to_string(i) + "]");
      }
    }
  }

  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    auto* calls = static_cast<PersistentCalls*>(dst);
    calls->Clear();
    Scene* scene = ctx.scene;
    const TypeRegistry* registry = &ctx.registry;
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& c = j[i];
      PersistentCalls::Call call;
      call.target = c["target"].get<std::string>();
      call.component = c["component"].get<std::string>();
      call.method = c["method"].get<std::string>();
      const Json* a = c.contains("argument") ? &c["argument"] : nullptr;
      const TypeInfo* type = registry->Find(call.component);
      call.invoker = type->FindMethod(call.method);
      call.argument.kind = call.invoker->arg;
      // Without a value the argument keeps its defaults and only its kind is set.
      if (a && !a->is_null()) {
        switch (call.invoker->arg) {
          case ArgKind::Int:
            call.argument.intValue = a->get<int>();
            break;
          case ArgKind::Float:
            call.argument.floatValue = a->get<float>();
            break;
          case ArgKind::String:
            call.argument.stringValue = a->get<std::string>();
            break;
          case ArgKind::Bool:
            call.argument.boolValue = a->get<bool>();
            break;
          case ArgKind::Object:
            call.argument.objectPath = (*a)["ref"].get<std::string>();
            break;
          case ArgKind::None:
            break;
        }
      }
      // The target may be an object that is created after this one, so the search waits until the
      // deferred steps run, and the list stays empty until then. The step holds plain pointers to
      // the list and the scene, which must both still exist. It moves its call away at the end, so
      // it can run only once.
      ctx.Defer([calls, call = std::move(call), type, scene, i]() mutable {
        std::string at = "[" + std::to_string(i) + "]";
        SceneObject* o = scene ? scene->Find(call.target) : nullptr;
        if (!o) throw FieldError("no object \"" + call.target + "\" in this scene", at);
        // If several components match, the first one in the object's order is taken.
        for (auto& comp : o->Components())
          if (type->IsInstance(comp.get())) {
            call.resolved = Ref<Component>(comp.get());
            break;
          }
        if (!call.resolved)
          throw FieldError("object \"" + call.target + "\" has no " + type->Name() + " component",
                           at);
        // Only an object argument ever has a path, so the other kinds skip this.
        if (!call.argument.objectPath.empty()) {
          SceneObject* arg = scene->Find(call.argument.objectPath);
          if (!arg)
            throw FieldError("no object \"" + call.argument.objectPath + "\" in this scene", at);
          call.argument.objectValue = Ref<SceneObject>(arg);
        }
        calls->Append(std::move(call));
      });
    }
  }
  bool Defers() const override { return true; }

 private:
  // The order matters: keys and their string values are settled first, so the conversions to
  // std::string below cannot fail, and the type is known before its method is looked up.
  static void CheckCall(const Json& c, const CheckContext& ctx) {
    if (!c.is_object()) throw FieldError("expected a call {\"target\", \"component\", \"method\"}");
    for (auto& [key, value] : c.items()) {
      // Which values are valid depends on the method, so the argument is checked last, once the
      // method is found.
      if (key == "argument") continue;
      if (key != "target" && key != "component" && key != "method")
        throw FieldError("unexpected key \"" + key + "\" in a call");
      if (!value.is_string()) throw FieldError("\"" + key + "\" must be a string");
    }
    for (const char* key : {"target", "component", "method"})
      if (!c.contains(key)) throw FieldError(std::string("a call needs \"") + key + "\"");
    std::string target = c["target"], component = c["component"], method = c["method"];
    const TypeInfo* type = ctx.registry.Find(component);
    // The registry may know the name as another kind of type, which cannot be a call's target.
    if (!type || type->Kind() != TypeKind::Component)
      throw FieldError("unknown component type \"" + component + "\"");
    if (!ctx.objects->HasObject(target))
      throw FieldError("no object \"" + target + "\" in this scene");
    if (!ctx.objects->HasComponent(target, *type))
      throw FieldError("object \"" + target + "\" has no " + component + " component");
    const MethodInfo* m = type->FindMethod(method);
    if (!m) throw FieldError(component + " has no method \"" + method + "\"");
    CheckArgument(c.contains("argument") ? &c["argument"] : nullptr, *m, component, ctx);
  }
};

}  // namespace

// CallsValue has no state, so one instance, made on first use, serves all callers.
const ValueType& CallsValueType() {
  static const CallsValue t;
  return t;
}

}  // namespace detail
}  // namespace engine
