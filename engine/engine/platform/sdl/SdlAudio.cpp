/*
 * Plays clips on SDL_mixer channels and hands out voice numbers for them. Play decodes a clip on
 * first use, takes an idle channel and ties a new voice to it; Stop, IsPlaying and SetVolume look
 * the channel up again from the voice. Channels are reused while voice numbers keep counting up,
 * so an old voice cannot touch a newer sound. Play returns 0 when nothing was started.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxChannels = 256;
// Clamped to 0..1 first: 0.5 gives 64 of 128, and 1.7 gives 128.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudio::Impl {
  std::unordered_map<uint64_t, Mix_Chunk*> chunks;
  std::unordered_set<uint64_t> failed;
  std::vector<int> channelVoice;  // voice last started on each channel
  std::unordered_map<int, int> voiceChannel;
  // Starts at 1, since 0 means no voice, both from Play and in channelVoice.
  int nextVoice = 1;

  // Gives -1 for a voice whose channel has been taken over: if voice 3 ran on channel 2 and voice
  // 9 started there later, channelVoice[2] is 9 and voice 3 no longer matches.
  int ChannelOf(int voice) const {
    auto it = voiceChannel.find(voice);
    if (it == voiceChannel.end() || channelVoice[it->second] != voice) return -1;
    return it->second;
  }
  int FreeChannel() {
    int n = static_cast<int>(channelVoice.size());
    for (int ch = 0; ch < n; ++ch)
      if (!Mix_Playing(ch)) return ch;
    if (n >= kMaxChannels) return -1;
    int grown = std::min(kMaxChannels, n * 2);
    Mix_AllocateChannels(grown);
    channelVoice.resize(grown, 0);
    // The old count is the index of the first added channel: growing from 16 to 32 returns 16.
    return n;
  }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);  // missing codecs show up when a clip is decoded
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    // The audio subsystem stays up until SDL_Quit: quitting it now joins
    // SDL's device-hotplug thread, which sleeps in 100 ms steps, and would
    // hold up the first frame by as much.
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  audio->impl_->channelVoice.assign(Mix_AllocateChannels(16), 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Playback stops before the chunks it reads are freed, and they are freed while the mixer is
  // still open.
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
  Impl& m = *impl_;
  if (m.failed.count(clip.Id())) return 0;
  Mix_Chunk*& chunk = m.chunks[clip.Id()];
  if (!chunk) {
    const auto& bytes = clip.Bytes();
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
      // Drops the null entry made by the lookup above, so DecodedCount counts only decoded clips;
      // the id in `failed` keeps later calls from decoding and logging again.
      m.chunks.erase(clip.Id());
      m.failed.insert(clip.Id());
      Log::Error("Audio clip '" + clip.Name() + "' cannot be decoded: " + Mix_GetError());
      return 0;
    }
  }
  int ch = m.FreeChannel();
  if (ch < 0) return 0;  // every channel busy: drop the sound rather than cut another
  // Set before playing, as a channel keeps the volume of its last sound.
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Audio clip '" + clip.Name() + "' cannot play: " + Mix_GetError());
    return 0;
  }
  int voice = m.nextVoice++;
  m.voiceChannel.erase(m.channelVoice[ch]);  // the channel's previous voice has ended
  m.channelVoice[ch] = voice;
  m.voiceChannel[voice] = ch;
  return voice;
}

void SdlAudio::Stop(int voice) {
  int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
  impl_->voiceChannel.erase(voice);
}

bool SdlAudio::IsPlaying(int voice) const {
  int ch = impl_->ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch);
}

void SdlAudio::SetVolume(int voice, float volume) {
  int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

size_t SdlAudio::DecodedCount() const { return impl_->chunks.size(); }

}  // namespace engine
