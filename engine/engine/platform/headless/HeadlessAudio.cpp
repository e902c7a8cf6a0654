/*
 * Simulates voices against the injected clock and logs each change. Play enters a voice in the
 * table and Stop and SetVolume alter it, while IsPlaying decides from the table and the clock
 * whether it still sounds. The other methods build on that test, so an ended voice needs no event
 * of its own. Records outlive their voices.
 */
#include "engine/platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {

std::unique_ptr<AudioDevice> MakeSilentAudio(std::function<double()> clock) {
  return std::make_unique<HeadlessAudio>(std::move(clock));
}

HeadlessAudio::HeadlessAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

int HeadlessAudio::Play(const AudioClip& clip, bool loop, float volume) {
  // Ended voices are forgotten so a long run does not grow the table.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
  // Ids count up from 1 and are not reused, so an old id cannot reach a newer voice.
  int id = next_++;
  double now = clock_();
  voices_[id] = Voice{clip.Name(), loop, volume, now, clip.Length()};
  records_.push_back({AudioRecord::Kind::Play, id, clip.Name(), loop, volume, now});
  return id;
}

void HeadlessAudio::Stop(int voice) {
  // Stopping an ended or unknown voice records nothing, and the check keeps operator[] below from
  // creating an entry.
  if (!IsPlaying(voice)) return;
  Voice& v = voices_[voice];
  v.stopped = true;
  records_.push_back({AudioRecord::Kind::Stop, voice, v.clip, v.loop, v.volume, clock_()});
}

bool HeadlessAudio::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.stopped) return false;
  const Voice& v = it->second;
  // The end is exclusive: a clip of length 2 started at 10 no longer plays at 12.
  return v.loop || clock_() - v.start < v.length;
}

void HeadlessAudio::SetVolume(int voice, float volume) {
  if (!IsPlaying(voice)) return;
  Voice& v = voices_[voice];
  // Setting the same volume again, say once per frame, adds no record.
  if (v.volume == volume) return;
  v.volume = volume;
  records_.push_back({AudioRecord::Kind::Volume, voice, v.clip, v.loop, volume, clock_()});
}

std::vector<AudioRecord> HeadlessAudio::Plays() const {
  std::vector<AudioRecord> out;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(out),
               [](const AudioRecord& r) { return r.kind == AudioRecord::Kind::Play; });
  return out;
}

std::vector<std::string> HeadlessAudio::Playing() const {
  std::vector<std::string> out;
  for (const auto& [id, v] : voices_)
    if (IsPlaying(id)) out.push_back(v.clip);
  return out;
}

float HeadlessAudio::VolumeOf(int voice) const {
  // IsPlaying has found the entry, so at() does not throw.
  return IsPlaying(voice) ? voices_.at(voice).volume : 0.f;
}

}  // namespace engine
