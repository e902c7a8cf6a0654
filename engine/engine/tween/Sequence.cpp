/*
 * Forwards each call on a sequence handle to the TweenManager, passing the id. The handle holds no
 * timeline state, so copies act on the same sequence. Find is asked afresh each time and may give
 * null; queries then return false or 0, and only Insert logs that it was ignored.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Insert(float atTime, const Tween& tween) const {
  if (TweenManager* m = TweenManager::Find())
    m->Insert(id_, atTime, tween.Id());
  else
    Log::Warning("Sequence::Insert ignored: no tweens are running");
  return *this;
}

// The current duration becomes the start time, so successive appends play one after another.
Sequence Sequence::Append(const Tween& tween) const { return Insert(Duration(), tween); }

Sequence Sequence::OnComplete(std::function<void()> handler) const {
  if (TweenManager* m = TweenManager::Find()) m->SetOnComplete(id_, std::move(handler));
  return *this;
}

bool Sequence::IsActive() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsLive(id_);
}

bool Sequence::IsComplete() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsComplete(id_);
}

void Sequence::Kill(bool complete) const {
  if (TweenManager* m = TweenManager::Find()) m->KillId(id_, complete);
}

float Sequence::Elapsed() const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Elapsed(id_) : 0.f;
}

float Sequence::Duration() const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Duration(id_) : 0.f;
}

PolledWait Sequence::WaitForCompletion() const {
  // Captures the id, not the handle, so the wait can outlive it. A killed sequence or absent
  // manager also ends the wait.
  return PolledWait{[id = id_](float) {
    TweenManager* m = TweenManager::Find();
    return !m || !m->IsLive(id);
  }};
}

}  // namespace engine
