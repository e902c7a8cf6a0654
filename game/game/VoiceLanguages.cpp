/*
 * Holds a fixed table of languages in memory and looks entries up by code with a linear scan over
 * that one table.
 */
#include "game/VoiceLanguages.h"

namespace dino {

// Built on the first call and never changed after it, so references and pointers into it stay good
// until the program exits. The number n is at words[n - 1]: "three" is words[2] of "en".
const std::vector<VoiceLanguage>& VoiceLanguages::All() {
  // Keep in step with tools/voice/gen_voices.
  static const std::vector<VoiceLanguage> all = {
      {"en",
       "English",
       {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}},
      {"pt",
       "Português",
       {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez"}},
      {"es",
       "Español",
       {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"}},
      {"fr",
       "Français",
       {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix"}},
      {"de",
       "Deutsch",
       {"eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn"}},
      {"it",
       "Italiano",
       {"uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci"}},
      {"nl",
       "Nederlands",
       {"één", "twee", "drie", "vier", "vijf", "zes", "zeven", "acht", "negen", "tien"}},
      {"sv", "Svenska", {"ett", "två", "tre", "fyra", "fem", "sex", "sju", "åtta", "nio", "tio"}},
      {"pl",
       "Polski",
       {"jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć",
        "dziesięć"}},
  };
  return all;
}

// Compares the whole code and case counts, so "pt" is found and "PT" gives null. The result points
// into All()'s table.
const VoiceLanguage* VoiceLanguages::Find(const std::string& code) {
  for (const VoiceLanguage& l : All())
    if (l.code == code) return &l;
  return nullptr;
}

}  // namespace dino
