#pragma once
// A sound: the encoded WAV or Ogg bytes, checked and measured once; the audio
// device decodes them when first played.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipHandle = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  enum class Format { Wav, OggVorbis, OggOpus };

  // Throws std::runtime_error naming the clip and what is wrong with the bytes.
  static AudioClipHandle FromBytes(std::string name, std::vector<uint8_t> bytes);
  static AudioClipHandle FromFile(const std::filesystem::path& path);
  // assets/sounds/<name>.wav or .ogg, shared while in use; null with an error
  // line when missing or damaged.
  static AudioClipHandle Load(const std::string& name);

  const std::string& Name() const { return name_; }
  Format GetFormat() const { return format_; }
  // Seconds.
  double Length() const { return length_; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // Unique per decoded clip; devices cache by it.
  uint64_t Id() const { return id_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<uint8_t> bytes_;
  Format format_ = Format::Wav;
  double length_ = 0.0;
  int frequency_ = 0;
  int channels_ = 0;
  uint64_t id_ = 0;
};

}  // namespace engine
