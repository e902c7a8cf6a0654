#pragma once
// Brings a family's picture into the game: a file dropped on the window (or
// handed over by the browser's page, or named by --import) becomes a drawing
// with its own card on the selection screen. The notice says what became of
// it for a few seconds; a refused file stores nothing. Import, another cut
// and removal are public for the grown-ups' corner.
//
// The slow part of an import or another cut runs off the main thread (where
// there are no threads, a step a frame), so frames keep coming and the
// notice says the picture is on its way; pictures brought meanwhile wait
// their turn, one job at a time.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"

namespace dino {

class MoreDinosCard;
class PictureJob;

class PictureImport : public engine::Component {
 public:
  // Holds the selection cards; gets a card for each made drawing.
  engine::Ref<MoreDinosCard> cards;
  // Shown with its text for noticeSeconds after each picture.
  engine::Ref<engine::SceneObject> notice;
  engine::Ref<engine::Text> noticeText;
  float noticeSeconds = 6.f;

  // Queues the picture; what became of it comes with onDone.
  void Import(const std::string& path);
  // Queues another cut of a made drawing; false when it is not one.
  bool Recut(int index);
  bool Remove(int index);
  // Asks for a picture: the browser's picker, or on the desktop a notice
  // that a file dropped on the window is taken.
  void Pick();
  // Whether a picture is on its way (or waiting for its turn).
  bool Busy() const { return working_ || !queue_.empty(); }
  const std::string& LastNotice() const { return last_; }
  // The drawing of the last finished job: 0 when the file was refused (the
  // notice and the log say why) or the cut failed.
  int LastIndex() const { return lastIndex_; }
  // Raised on the main thread when an import, another cut or a removal is
  // done, with LastIndex() (the removed drawing's index for a removal).
  engine::Event<int> onDone;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Task {
    std::string path;  // a picture to import, or
    int recut = 0;     // a drawing to cut again
  };
  void StartWork();
  void Dropped(std::string path);
  void Show(const std::string& text, bool hide = true);
  void Done(int index);
  engine::Routine Work();
  engine::Routine HideLater();
  int Finish(PictureJob& job);

  std::deque<Task> queue_;
  bool working_ = false;
  engine::RoutineHandle worker_;
  engine::RoutineHandle hide_;
  std::string last_;
  int lastIndex_ = 0;
};

}  // namespace dino
