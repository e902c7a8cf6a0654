/*
 * Reads and writes the grown-ups' choices straight through the shared settings store and keeps no
 * copy, so a change counts from the next read. The level, voice and card getters compare the
 * stored value with what they accept; on a mismatch they warn through WarnOnce and return a
 * default, leaving the store as it is. The content address is passed on unchecked.
 */
#include "game/GrownUpSettings.h"

#include "engine/settings/StoredSettings.h"
#include "game/MoreDinosCard.h"
#include "game/VoiceLanguages.h"

#ifndef DINO_VERSION
#define DINO_VERSION "0"
#endif

namespace dino {

namespace {
engine::StoredSettings& Stored() { return engine::StoredSettings::Instance(); }
}  // namespace

void GrownUpSettings::WarnOnce(const std::string& key, const std::string& what) {
  Stored().WarnOnce(key, what + "; using the default");
}

GameLevel GrownUpSettings::Level() {
  int v = Stored().GetInt(kLevelKey, static_cast<int>(GameLevel::Middle));
  // Matched against the listed levels instead of cast, so a stored 7 gives Middle and a warning,
  // not an enum value without a name.
  for (GameLevel l : kLevels)
    if (static_cast<int>(l) == v) return l;
  WarnOnce(kLevelKey, "is " + std::to_string(v) + ", not a level 0..2");
  return GameLevel::Middle;
}

void GrownUpSettings::SetLevel(GameLevel level) {
  Stored().SetInt(kLevelKey, static_cast<int>(level));
}

std::string GrownUpSettings::VoiceLanguage() {
  std::string v = Stored().GetString(kVoiceKey, "");
  if (v.empty()) return v;
  if (VoiceLanguages::Find(v)) return v;
  WarnOnce(kVoiceKey, "names no voice that was built");
  return "";
}

void GrownUpSettings::SetVoiceLanguage(const std::string& language) {
  // A language that Find does not know is not stored under its name, so VoiceLanguage has no cause
  // to warn about it later.
  Stored().SetString(kVoiceKey, VoiceLanguages::Find(language) ? language : "");
}

bool GrownUpSettings::MoreDinos() {
  int v = Stored().GetInt(kMoreDinosKey, 1);
  if (v == 0 || v == 1) return v == 1;
  WarnOnce(kMoreDinosKey, "is " + std::to_string(v) + ", not 0 or 1");
  return true;
}

void GrownUpSettings::SetMoreDinos(bool on) { Stored().SetInt(kMoreDinosKey, on ? 1 : 0); }

std::string GrownUpSettings::ContentUrl() { return Stored().GetString(MoreDinosCard::kBaseUrlKey); }

const char* GrownUpSettings::Version() { return DINO_VERSION; }

}  // namespace dino
