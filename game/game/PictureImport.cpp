#include "game/PictureImport.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PictureFile.h"
#include "engine/runtime/Runtime.h"
#include "game/MoreDinosCard.h"
#include "game/PicturePacks.h"

namespace dino {

int PictureImport::Import(const std::string& path) {
  try {
    const int index = PicturePacks::ImportFile(path);
    if (MoreDinosCard* c = cards.Get()) c->AddMadeCard(index);
    Show("Your picture is a puzzle now: find it with the drawings.");
    return index;
  } catch (const engine::PictureError& e) {
    engine::Log::Warning(std::string("pictures: refused ") + path + ": " + e.what());
    Show(std::string("This picture cannot be a puzzle: ") + e.what() + ".");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("pictures: not kept ") + path + ": " + e.what());
    Show("The picture could not be kept: there is no room for it.");
  }
  return 0;
}

bool PictureImport::Recut(int index) {
  if (!PicturePacks::Has(index)) return false;
  try {
    PicturePacks::Recut(index);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("pictures: no other cut: ") + e.what());
    return false;
  }
  if (MoreDinosCard* c = cards.Get()) c->AddMadeCard(index);
  return true;
}

bool PictureImport::Remove(int index) {
  bool removed = false;
  try {
    removed = PicturePacks::Remove(index);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("pictures: not removed: ") + e.what());
  }
  if (removed)
    if (MoreDinosCard* c = cards.Get()) c->RemoveCard(index);
  return removed;
}

void PictureImport::Pick() {
  if (engine::PictureFile::CanPick())
    engine::PictureFile::Pick();
  else
    Show("Drop a picture (PNG, JPEG or WebP) on the window to make it a puzzle.");
}

void PictureImport::OnEnable() {
  if (engine::Runtime* rt = GetRuntime()) rt->onFileDropped.Add(this, &PictureImport::Dropped);
  if (engine::SceneObject* n = notice.Get()) n->SetActive(false);
}

void PictureImport::OnDisable() {
  if (engine::Runtime* rt = GetRuntime()) rt->onFileDropped.Remove(this, &PictureImport::Dropped);
}

void PictureImport::Dropped(std::string path) { Import(path); }

void PictureImport::Show(const std::string& text) {
  last_ = text;
  engine::SceneObject* n = notice.Get();
  if (!n) return;
  if (engine::Text* t = noticeText.Get()) t->SetText(text);
  n->SetActive(true);
  StopAllRoutines();
  StartRoutine(HideLater());
}

engine::Routine PictureImport::HideLater() {
  co_await engine::WaitSeconds(noticeSeconds);
  if (engine::SceneObject* n = notice.Get()) n->SetActive(false);
}

}  // namespace dino
