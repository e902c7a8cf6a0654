/*
 * Sends the chosen clip to source as a one-shot, and stays silent when source is not set.
 */
#include "game/AudioControll.h"

namespace dino {

void AudioControll::SomError() { Play(somError); }
void AudioControll::SomAcerto() { Play(somAcerto); }
void AudioControll::SomParabens() { Play(somParabens); }

void AudioControll::Play(const engine::AudioClipHandle& clip) {
  if (engine::AudioSource* s = source.Get()) s->PlayOneShot(clip);
}

}  // namespace dino
