#pragma once
// The clip of each kind of interface sound; packaged as "SFXSettings".
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"

namespace dino {

class SFXData : public engine::DataAsset {
 public:
  enum class Type {
    ButtonDefault = 0,
    Positive = 100,
    Negative = 200,
    Win = 300,
    ToggleMenu = 400
  };

  // Null for an empty field or a kind outside the table.
  engine::AudioClipHandle GetClip(Type type) const;

  engine::AudioClipHandle buttonDefaultSound;
  engine::AudioClipHandle positiveSound;
  engine::AudioClipHandle negativeSound;
  engine::AudioClipHandle winSound;
  engine::AudioClipHandle popSound;
};

}  // namespace dino
