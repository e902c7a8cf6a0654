#pragma once
// Brings a family's picture into the game: a file dropped on the window (or
// handed over by the browser's page, or named by --import) becomes a drawing
// with its own card on the selection screen. The notice says what became of
// it for a few seconds; a refused file stores nothing. Import, another cut
// and removal are public for the grown-ups' corner.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"

namespace dino {

class MoreDinosCard;

class PictureImport : public engine::Component {
 public:
  // Holds the selection cards; gets a card for each made drawing.
  engine::Ref<MoreDinosCard> cards;
  // Shown with its text for noticeSeconds after each picture.
  engine::Ref<engine::SceneObject> notice;
  engine::Ref<engine::Text> noticeText;
  float noticeSeconds = 6.f;

  // The new drawing's index, or 0 when the file was refused (the notice and
  // the log say why).
  int Import(const std::string& path);
  // Cuts a made drawing again; false when it is not one.
  bool Recut(int index);
  bool Remove(int index);
  // Asks for a picture: the browser's picker, or on the desktop a notice
  // that a file dropped on the window is taken.
  void Pick();
  const std::string& LastNotice() const { return last_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Dropped(std::string path);
  void Show(const std::string& text);
  engine::Routine HideLater();
  std::string last_;
};

}  // namespace dino
