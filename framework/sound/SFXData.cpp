/*
 * Maps each sound kind to its clip field.
 */
#include "sound/SFXData.h"

namespace dino {

engine::AudioClipHandle SFXData::GetClip(Type type) const {
  switch (type) {
    case Type::ButtonDefault:
      return buttonDefaultSound;
    case Type::Positive:
      return positiveSound;
    case Type::Negative:
      return negativeSound;
    case Type::Win:
      return winSound;
    case Type::ToggleMenu:
      return popSound;
  }
  // Reached by a number that is no enumerator, such as 150 cast to Type.
  return nullptr;
}

}  // namespace dino
