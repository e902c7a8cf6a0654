#include "game/ExtraTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ControllFinal.h"
#include "game/MainGameState.h"
#include "game/MoreDinosCard.h"
#include "game/NumberVoice.h"
#include "game/PictureImport.h"
#include "game/ProgressBadges.h"
#include "game/ProgressRecorder.h"
#include "game/ProgressReset.h"
#include "game/StuckHint.h"

namespace dino {

void RegisterExtraTypes(engine::TypeRegistry& r) {
  r.Component<ProgressBadges>("ProgressBadges")
      .Field("starSprite", &ProgressBadges::starSprite)
      .Field("starSize", &ProgressBadges::starSize)
      .Method("Refresh", &ProgressBadges::Refresh);
  r.Component<PictureImport>("PictureImport")
      .Field("cards", &PictureImport::cards)
      .Field("notice", &PictureImport::notice)
      .Field("noticeText", &PictureImport::noticeText)
      .Field("noticeSeconds", &PictureImport::noticeSeconds);
  r.Component<ProgressRecorder>("ProgressRecorder").Field("game", &ProgressRecorder::game);
  r.Component<ProgressReset>("ProgressReset")
      .Field("holdSeconds", &ProgressReset::holdSeconds)
      .Field("badges", &ProgressReset::badges);
  r.Component<StuckHint>("StuckHint")
      .Field("waitSeconds", &StuckHint::waitSeconds)
      .Field("wiggleDegrees", &StuckHint::wiggleDegrees)
      .Field("pulseScale", &StuckHint::pulseScale)
      .Field("game", &StuckHint::game)
      .Field("drawer", &StuckHint::drawer)
      .Method("Show", &StuckHint::Show);
  r.Component<NumberVoice>("NumberVoice")
      .Field("game", &NumberVoice::game)
      .Field("drawer", &NumberVoice::drawer)
      .Field("source", &NumberVoice::source)
      .Field("language", &NumberVoice::language);
  r.Component<MoreDinosCard>("MoreDinosCard")
      .Field("cards", &MoreDinosCard::cards)
      .Field("badges", &MoreDinosCard::badges)
      .Field("face", &MoreDinosCard::face)
      .Field("bar", &MoreDinosCard::bar)
      .Field("fill", &MoreDinosCard::fill)
      .Field("moreSprite", &MoreDinosCard::moreSprite)
      .Field("waitSprite", &MoreDinosCard::waitSprite)
      .Field("faultSprite", &MoreDinosCard::faultSprite)
      .Field("doneSprite", &MoreDinosCard::doneSprite)
      .Field("catalogueEndpoint", &MoreDinosCard::catalogueEndpoint)
      .Method("Fetch", &MoreDinosCard::Fetch);
}

}  // namespace dino
