/*
 * Listens for focus changes while enabled, with `paused` carrying the fact that it stopped the
 * music from the loss to the return.
 */
#include "game/MusicFocusPause.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace dino {

engine::AudioSource* MusicFocusPause::Source() {
  if (!source) source = GetComponent<engine::AudioSource>();
  return source.Get();
}

void MusicFocusPause::OnEnable() {
  if (engine::Runtime* rt = GetRuntime())
    rt->onFocusChanged.Add(this, &MusicFocusPause::OnFocusChanged);
}

void MusicFocusPause::OnDisable() {
  if (engine::Runtime* rt = GetRuntime())
    rt->onFocusChanged.Remove(this, &MusicFocusPause::OnFocusChanged);
}

void MusicFocusPause::OnFocusChanged(bool focused) {
  engine::AudioSource* music = Source();
  if (!music) return;
  // A second loss in a row finds nothing playing and leaves `paused` set, so the music still
  // returns.
  if (!focused) {
    if (music->IsPlaying()) {
      music->Stop();
      paused = true;
    }
  } else if (paused) {
    paused = false;
    music->Play();
  }
}

}  // namespace dino
