/*
 * Holds one value beside a tag that tells which field counts. Each factory starts from the
 * defaults and sets only the tag and its own field, so the rest stay zero, false or empty; a
 * default-built argument has kind None.
 */
#pragma once
// The optional argument of a call set in a scene file.
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct CallArgument {
  ArgKind kind = ArgKind::None;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
  bool boolValue = false;
  Ref<SceneObject> objectValue;
  std::string objectPath;  // as written in the file

  static CallArgument Int(int v) {
    CallArgument a;
    a.kind = ArgKind::Int;
    a.intValue = v;
    return a;
  }
  static CallArgument Float(float v) {
    CallArgument a;
    a.kind = ArgKind::Float;
    a.floatValue = v;
    return a;
  }
  static CallArgument String(std::string v) {
    CallArgument a;
    a.kind = ArgKind::String;
    a.stringValue = std::move(v);
    return a;
  }
  static CallArgument Bool(bool v) {
    CallArgument a;
    a.kind = ArgKind::Bool;
    a.boolValue = v;
    return a;
  }
  // A null `v` still gives kind Object, so the kind alone does not prove there is a target.
  // `objectPath` stays empty.
  static CallArgument Object(SceneObject* v) {
    CallArgument a;
    a.kind = ArgKind::Object;
    a.objectValue = Ref<SceneObject>(v);
    return a;
  }
};

const char* ArgKindName(ArgKind kind);

}  // namespace engine
