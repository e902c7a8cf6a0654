/*
 * Keeps the process-wide current host and turns exceptions caught by Guard into log lines.
 */
#include "engine/core/SceneHost.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
SceneHost* g_current = nullptr;
}

SceneHost* SceneHost::Current() { return g_current; }

// The caller can hand the returned host back later to restore it.
SceneHost* SceneHost::MakeCurrent(SceneHost* host) {
  SceneHost* previous = g_current;
  g_current = host;
  return previous;
}

void SceneHost::ReportException(const Component* c, const char* what, const std::exception* e) {
  std::string who = c ? (c->TypeName() + " on '" + c->Name() + "'") : std::string("unknown");
  // A null `e` stands for something thrown that is no std::exception.
  Log::Error(std::string("Exception in ") + what + " of " + who + ": " +
             (e ? e->what() : "unknown exception"));
}

}  // namespace engine
