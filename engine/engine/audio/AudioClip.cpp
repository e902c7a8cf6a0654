/*
 * Measures encoded WAV and Ogg audio by reading only its headers and page positions, without
 * decoding any samples. Load finds the file and passes it to FromFile, which reads it whole into
 * FromBytes; there the first four bytes pick the parser, and the Info it returns fills a new clip.
 * Parsing problems leave through Fail as exceptions, which Load turns into a log line and a null
 * handle. The state shared between calls is the id counter and Load's table of clips, the latter
 * guarded by a mutex.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"

namespace engine {

namespace {

constexpr size_t kMaxClipBytes = 64u << 20;
// Starts at 1, so no clip gets the 0 that id_ holds by default. Atomic because FromBytes can run
// on several threads outside Load's lock.
std::atomic<uint64_t> g_nextId{1};

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  // Little-endian. The top byte is widened to unsigned first, as shifting a value of 0x80 or more
  // by 24 would not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw std::runtime_error("Audio clip '" + name + "': " + what);
}

struct Info {
  AudioClip::Format format;
  int frequency;
  int channels;
  double length;
};

// Walks the chunks after the 12-byte header, remembering the format chunk and returning at the
// first data chunk.
Info ParseWav(const std::string& name, const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    Fail(name, "RIFF file is not WAVE");
  int channels = 0, frequency = 0, blockAlign = 0, format = 0;
  bool haveFmt = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* h = b.data() + pos;
    size_t size = U32(h + 4);
    size_t body = pos + 8;
    size_t avail = b.size() - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) Fail(name, "WAV format chunk is cut short");
      format = static_cast<int>(U16(b.data() + body));
      channels = static_cast<int>(U16(b.data() + body + 2));
      frequency = static_cast<int>(U32(b.data() + body + 4));
      blockAlign = static_cast<int>(U16(b.data() + body + 12));
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt) Fail(name, "WAV data comes before its format chunk");
      if (format != 1 && format != 3 && format != 0xFFFE)
        Fail(name, "WAV encoding " + std::to_string(format) + " is not PCM or float");
      if (channels < 1 || channels > 8)
        Fail(name, "WAV has " + std::to_string(channels) + " channels");
      if (frequency < 1000 || frequency > 384000)
        Fail(name, "WAV sample rate " + std::to_string(frequency) + " is out of range");
      if (blockAlign <= 0) Fail(name, "WAV block size is 0");
      // Streaming writers leave the size unset: take what is there.
      size_t bytes = std::min(size, avail);
      // The integer division drops a partial last block: 176403 bytes in blocks of 4 at 44100 Hz
      // give 44100 blocks, so 1.0 second.
      return {AudioClip::Format::Wav, frequency, channels,
              static_cast<double>(bytes / blockAlign) / frequency};
    }
    // Chunks are padded to an even length, so one of size 5 takes 8 + 5 + 1 = 14 bytes. A size
    // reaching past the end finishes the loop.
    pos = body + size + (size & 1);
  }
  Fail(name, haveFmt ? "WAV has no data chunk" : "WAV has no format chunk");
}

// Ogg: the first page names the codec and rate; the granule position of the
// last page is the number of samples.
Info ParseOgg(const std::string& name, const std::vector<uint8_t>& b) {
  // Also keeps the read of b[26] and the start of the backward scan, size - 27, within the buffer.
  if (b.size() < 28) Fail(name, "Ogg file is cut short");
  size_t segs = b[26];
  size_t body = 27 + segs;
  // The 19 bytes cover every codec field read below; the furthest, the Vorbis rate, ends at offset
  // 15.
  if (body + 19 > b.size()) Fail(name, "Ogg first page is cut short");
  uint32_t serial = U32(b.data() + 14);
  const uint8_t* p = b.data() + body;
  Info info{};
  int64_t preSkip = 0;
  if (std::memcmp(p, "\x01vorbis", 7) == 0) {
    info.format = AudioClip::Format::OggVorbis;
    info.channels = p[11];
    info.frequency = static_cast<int>(U32(p + 12));
  } else if (std::memcmp(p, "OpusHead", 8) == 0) {
    info.format = AudioClip::Format::OggOpus;
    info.channels = p[9];
    // Samples the decoder discards at the start, so they don't count as length: granule 96312 with
    // a skip of 312 gives 96000 / 48000 = 2.0 seconds.
    preSkip = U16(p + 10);
    info.frequency = 48000;  // Opus granules always count at 48 kHz
  } else {
    Fail(name, "Ogg stream is neither Vorbis nor Opus");
  }
  if (info.channels < 1 || info.frequency < 1000 || info.frequency > 384000)
    Fail(name, "Ogg header has an invalid channel count or sample rate");
  // Scans backwards from the last spot where a 27-byte page header fits, so the first match is the
  // last page. The index is unsigned, hence the break at 0 instead of a loop condition.
  for (size_t i = b.size() - 27;; --i) {
    if (std::memcmp(b.data() + i, "OggS", 4) == 0 && U32(b.data() + i + 14) == serial) {
      int64_t granule = static_cast<int64_t>(U64(b.data() + i + 6));
      // A granule of -1 marks a page on which no packet ends; the scan goes on to an earlier page.
      if (granule >= 0) {
        info.length = static_cast<double>(std::max<int64_t>(0, granule - preSkip)) / info.frequency;
        return info;
      }
    }
    if (i == 0) break;
  }
  Fail(name, "Ogg stream has no page with a sample position");
}

}  // namespace

AudioClipHandle AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes) {
  if (bytes.size() > kMaxClipBytes)
    Fail(name, "file is larger than " + std::to_string(kMaxClipBytes >> 20) + " MB");
  Info info{};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    info = ParseWav(name, bytes);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    info = ParseOgg(name, bytes);
  else
    Fail(name, bytes.empty() ? "no bytes" : "not a WAV or Ogg file");
  // The constructor is private, so std::make_shared could not call it.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  clip->format_ = info.format;
  clip->frequency_ = info.frequency;
  clip->channels_ = info.channels;
  clip->length_ = info.length;
  clip->id_ = g_nextId++;
  return clip;
}

AudioClipHandle AudioClip::FromFile(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  // With the error code, file_size reports failure without throwing, and Fail can word it like the
  // other clip errors.
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail(name, "cannot read " + path.string() + ": " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxClipBytes)
    Fail(name, path.string() + " is larger than " + std::to_string(kMaxClipBytes >> 20) + " MB");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Also catches a file that could not be opened or has shrunk since it was measured. An empty
  // file passes here and is rejected by FromBytes.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    Fail(name, "cannot read " + path.string());
  return FromBytes(std::move(name), std::move(bytes));
}

AudioClipHandle AudioClip::Load(const std::string& name) {
  static std::mutex mutex;
  // By file, so a clip from another assets folder is never handed out.
  static std::map<std::filesystem::path, std::weak_ptr<const AudioClip>> loaded;
  auto path = AssetLocator::Find("sounds/" + name, {".wav", ".ogg"});
  if (!path) {
    Log::Error("Audio clip '" + name + "' not found in the assets' sounds folder");
    return nullptr;
  }
  // Held during the load too, so two threads asking for the same file end up sharing one clip;
  // loads of other files wait meanwhile.
  std::lock_guard lock(mutex);
  // A new entry and an expired one both lock to null and lead to a load. After a failed load the
  // entry stays empty, so the next call tries again.
  if (auto clip = loaded[*path].lock()) return clip;
  try {
    auto clip = FromFile(*path);
    loaded[*path] = clip;
    return clip;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace engine
