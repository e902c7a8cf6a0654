/*
 * Tells the engine's type registry which component classes exist under which names, and which of
 * their fields and methods can be reached by name. RegisterExtraTypes is the way in and hands the
 * grown-ups' types to RegisterGrownUps. Each entry pairs a string with a member pointer: the
 * compiler checks the pointer but not the string. Renaming a C++ member therefore only needs a
 * change here, while changing a string also affects the scene data that uses it. Nothing is stored
 * here; it all goes into the registry passed in.
 */
#include "game/ExtraTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/CardPages.h"
#include "game/ControllFinal.h"
#include "game/CornerButtonAction.h"
#include "game/GateKeyAction.h"
#include "game/GrownUpCorner.h"
#include "game/GrownUpGate.h"
#include "game/LevelButtonAction.h"
#include "game/MainGameState.h"
#include "game/MoreDinosCard.h"
#include "game/NumberVoice.h"
#include "game/OverlayGrownUpsState.h"
#include "game/PictureImport.h"
#include "game/ProgressBadges.h"
#include "game/ProgressRecorder.h"
#include "game/StuckHint.h"
#include "states/BaseCanvasState.h"

namespace dino {

namespace {

// Sits in the unnamed namespace, so RegisterExtraTypes is its only caller.
void RegisterGrownUps(engine::TypeRegistry& r) {
  // The base is stated outright because C++ cannot list a class's bases at run time; the registry
  // knows of ButtonAction only through this call.
  r.Component<LevelButtonAction>("LevelButtonAction")
      .Base<ButtonAction>()
      .Field("level", &LevelButtonAction::level)
      .Field("selection", &LevelButtonAction::selection);
  // Adds only a name and a base; the type lists no fields or methods of its own.
  r.Component<OverlayGrownUpsState>("OverlayGrownUpsState").Base<BaseCanvasState>();
  // Field types come from the member pointers, so none is spelled out. Close is the one method of
  // the gate that can be found by name.
  r.Component<GrownUpGate>("GrownUpGate")
      .Field("holdSeconds", &GrownUpGate::holdSeconds)
      .Field("ring", &GrownUpGate::ring)
      .Field("ringSprites", &GrownUpGate::ringSprites)
      .Field("check", &GrownUpGate::check)
      .Field("corner", &GrownUpGate::corner)
      .Field("prompt", &GrownUpGate::prompt)
      .Method("Close", &GrownUpGate::Close);
  // digit and gate are set on each instance, so one class can serve all the keys.
  r.Component<GateKeyAction>("GateKeyAction")
      .Base<ButtonAction>()
      .Field("digit", &GateKeyAction::digit)
      .Field("gate", &GateKeyAction::gate);
  using CA = GrownUpCorner::Action;
  // Each text is paired with its value by hand. A value added to GrownUpCorner::Action has no name
  // in the registry until it is listed here, and the compiler does not report the gap. Since each
  // pair carries its own value, the order of the list has no meaning.
  r.Enum<CA>("GrownUpCorner.Action", {{"VoicePrevious", CA::VoicePrevious},
                                      {"VoiceNext", CA::VoiceNext},
                                      {"SoundDown", CA::SoundDown},
                                      {"SoundUp", CA::SoundUp},
                                      {"MusicDown", CA::MusicDown},
                                      {"MusicUp", CA::MusicUp},
                                      {"ClearStars", CA::ClearStars},
                                      {"MoreDinos", CA::MoreDinos},
                                      {"SwitchAccess", CA::SwitchAccess},
                                      {"PaceDown", CA::PaceDown},
                                      {"PaceUp", CA::PaceUp},
                                      {"HoldFree", CA::HoldFree},
                                      {"PicturePrevious", CA::PicturePrevious},
                                      {"PictureNext", CA::PictureNext},
                                      {"AddPicture", CA::AddPicture},
                                      {"PictureRecut", CA::PictureRecut},
                                      {"PictureRemove", CA::PictureRemove}});
  // A public member left out of this chain still works from C++, but cannot be set or called by
  // name, so a new text or reference on the corner needs its line here too.
  r.Component<GrownUpCorner>("GrownUpCorner")
      .Field("music", &GrownUpCorner::music)
      .Field("badges", &GrownUpCorner::badges)
      .Field("moreDinos", &GrownUpCorner::moreDinos)
      .Field("levels", &GrownUpCorner::levels)
      .Field("voiceText", &GrownUpCorner::voiceText)
      .Field("soundText", &GrownUpCorner::soundText)
      .Field("musicText", &GrownUpCorner::musicText)
      .Field("soundFill", &GrownUpCorner::soundFill)
      .Field("musicFill", &GrownUpCorner::musicFill)
      .Field("starsText", &GrownUpCorner::starsText)
      .Field("moreText", &GrownUpCorner::moreText)
      .Field("addressText", &GrownUpCorner::addressText)
      .Field("versionText", &GrownUpCorner::versionText)
      .Field("switchText", &GrownUpCorner::switchText)
      .Field("paceText", &GrownUpCorner::paceText)
      .Field("holdFreeText", &GrownUpCorner::holdFreeText)
      .Field("pictures", &GrownUpCorner::pictures)
      .Field("pictureText", &GrownUpCorner::pictureText)
      .Field("removeText", &GrownUpCorner::removeText)
      .Method("Refresh", &GrownUpCorner::Refresh);
  // Shares the ButtonAction base with the level buttons and the gate keys; what differs is the
  // pair of fields that say what to do and on which corner.
  r.Component<CornerButtonAction>("CornerButtonAction")
      .Base<ButtonAction>()
      .Field("action", &CornerButtonAction::action)
      .Field("corner", &CornerButtonAction::corner);
}

}  // namespace

// Has to run before a scene that uses these names is loaded. A new component of this group is
// added here or in RegisterGrownUps.
void RegisterExtraTypes(engine::TypeRegistry& r) {
  RegisterGrownUps(r);
  // Refresh is also the name of a GrownUpCorner method; each is registered on its own component,
  // so the two stay apart.
  r.Component<ProgressBadges>("ProgressBadges")
      .Field("starSprite", &ProgressBadges::starSprite)
      .Field("starSize", &ProgressBadges::starSize)
      .Method("Refresh", &ProgressBadges::Refresh);
  // Only fields are listed, so scene data can set up this component but not call it by name.
  r.Component<PictureImport>("PictureImport")
      .Field("cards", &PictureImport::cards)
      .Field("notice", &PictureImport::notice)
      .Field("noticeText", &PictureImport::noticeText)
      .Field("noticeSeconds", &PictureImport::noticeSeconds);
  r.Component<ProgressRecorder>("ProgressRecorder").Field("game", &ProgressRecorder::game);
  // The three numbers are fields so that the hint can be tuned in scene data without a rebuild;
  // Show lets it be called by name as well.
  r.Component<StuckHint>("StuckHint")
      .Field("waitSeconds", &StuckHint::waitSeconds)
      .Field("wiggleDegrees", &StuckHint::wiggleDegrees)
      .Field("pulseScale", &StuckHint::pulseScale)
      .Field("game", &StuckHint::game)
      .Field("drawer", &StuckHint::drawer)
      .Method("Show", &StuckHint::Show);
  // game and drawer repeat the names used for StuckHint, but point to this class's own members and
  // are set separately.
  r.Component<NumberVoice>("NumberVoice")
      .Field("game", &NumberVoice::game)
      .Field("drawer", &NumberVoice::drawer)
      .Field("source", &NumberVoice::source)
      .Field("language", &NumberVoice::language);
  // Each of the five sprites has its own name, so one can be swapped in the data without touching
  // the rest.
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
      .Field("newSprite", &MoreDinosCard::newSprite)
      .Field("catalogueEndpoint", &MoreDinosCard::catalogueEndpoint)
      .Method("Fetch", &MoreDinosCard::Fetch);
  // The two buttons are fields to be filled in, while the two page turns are methods to be called
  // by name.
  r.Component<CardPages>("CardPages")
      .Field("previousButton", &CardPages::previousButton)
      .Field("nextButton", &CardPages::nextButton)
      .Method("NextPage", &CardPages::NextPage)
      .Method("PreviousPage", &CardPages::PreviousPage);
}

}  // namespace dino
