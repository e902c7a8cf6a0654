#pragma once
// The languages the numbers are spoken in (tools/voice/gen_voices makes their
// clips), each with its own name and its number words one to ten.
#include <array>
#include <string>
#include <vector>

namespace dino {

struct VoiceLanguage {
  std::string code;  // "pt": clips voice_pt_<n>
  std::string name;  // in its own language: "Português"
  std::array<std::string, 10> words;
};

class VoiceLanguages {
 public:
  static const std::vector<VoiceLanguage>& All();
  // None for a code that was not built.
  static const VoiceLanguage* Find(const std::string& code);
};

}  // namespace dino
