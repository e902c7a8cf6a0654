/*
 * Forwards each handle call to the current runtime's manager, looked up anew and not created if
 * absent; queries then give false or zero, and changes do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine {

bool Tween::IsActive() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsLive(id_);
}

bool Tween::IsComplete() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsComplete(id_);
}

void Tween::Kill(bool complete) const {
  if (TweenManager* m = TweenManager::Find()) m->KillId(id_, complete);
}

Tween Tween::OnComplete(std::function<void()> handler) const {
  // The handler is dropped if the tween has already ended.
  if (TweenManager* m = TweenManager::Find()) m->SetOnComplete(id_, std::move(handler));
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenManager* m = TweenManager::Find()) m->SetEase(id_, ease);
  return *this;
}

Tween Tween::SetSnap(bool snap) const {
  if (TweenManager* m = TweenManager::Find()) m->SetSnap(id_, snap);
  return *this;
}

float Tween::Elapsed() const {
  TweenManager* m = TweenManager::Find();
  // Zero again once the ended tween's record is released, even while IsComplete still answers
  // true.
  return m ? m->Elapsed(id_) : 0.f;
}

float Tween::Duration() const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Duration(id_) : 0.f;
}

PolledWait Tween::WaitForCompletion() const {
  // Copies the id, so the wait can outlive this handle; a missing manager counts as ended.
  return PolledWait{[id = id_](float) {
    TweenManager* m = TweenManager::Find();
    return !m || !m->IsLive(id);
  }};
}

}  // namespace engine
