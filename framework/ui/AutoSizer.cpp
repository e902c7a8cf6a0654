#include "ui/AutoSizer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"

namespace dino {

std::vector<AutoSizer*> AutoSizer::autoSizers;

namespace {
// Depth first, parents before children, skipping inactive objects. Goes by
// the objects' own flags: while a tree is being activated, the objects below
// this one are not yet active in the hierarchy, but they will be.
void CollectFitters(const engine::SceneObject& o,
                    std::vector<engine::Ref<engine::ContentSizeFitter>>& out) {
  for (engine::ContentSizeFitter* f : o.GetComponents<engine::ContentSizeFitter>())
    out.emplace_back(f);
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    const engine::SceneObject* ch = o.Child(i);
    if (ch->ActiveSelf() && !ch->IsDestroying()) CollectFitters(*ch, out);
  }
}
}  // namespace

AutoSizer::~AutoSizer() {
  // A runtime torn down without disabling must not leave a dangling entry.
  std::erase(autoSizers, this);
}

void AutoSizer::TriggerResize(const engine::Component& o) {
  AutoSizer* sizer = nullptr;
  for (engine::SceneObject* s = o.OwnerPtr(); s && !sizer; s = s->Parent())
    if (s->ActiveInHierarchy()) sizer = s->GetComponent<AutoSizer>();
  if (!sizer) sizer = o.GetComponent<AutoSizer>();
  if (sizer) sizer->Resize();
}

void AutoSizer::TriggerResize() {
  auto sizers = autoSizers;  // a resize may enable or disable others
  for (AutoSizer* s : sizers)
    if (std::find(autoSizers.begin(), autoSizers.end(), s) != autoSizers.end()) s->Resize();
}

void AutoSizer::Resize() {
  if (resizing) {
    StopAllRoutines();
    resizing = false;
  }
  StartRoutine(ResizeRoutine());
}

engine::Routine AutoSizer::ResizeRoutine() {
  resizing = true;
  std::vector<engine::Ref<engine::ContentSizeFitter>> fitters;
  CollectFitters(Owner(), fitters);
  if (fitters.empty()) {
    resizing = false;
    co_return;
  }
  for (size_t i = fitters.size(); i-- > 0;)
    if (auto* f = fitters[i].Get()) f->SetEnabled(false);
  for (size_t i = fitters.size(); i-- > 0;) {
    co_await engine::NextFrame();
    if (auto* f = fitters[i].Get()) f->SetEnabled(true);
  }
  resizing = false;
}

void AutoSizer::OnEnable() {
  engine::UIBehaviour::OnEnable();
  if (std::find(autoSizers.begin(), autoSizers.end(), this) == autoSizers.end())
    autoSizers.push_back(this);
  Resize();
}

void AutoSizer::OnDisable() { std::erase(autoSizers, this); }

}  // namespace dino
