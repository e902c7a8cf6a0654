#include "game/PictureImport.h"

#include <atomic>
#include <exception>
#include <system_error>

#include "data/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PictureFile.h"
#include "engine/runtime/Runtime.h"
#include "game/MoreDinosCard.h"
#include "game/PictureJob.h"
#include "game/PicturePacks.h"

namespace dino {

void PictureImport::Import(const std::string& path) {
  queue_.push_back({path, 0});
  StartWork();
}

bool PictureImport::Recut(int index) {
  if (!PicturePacks::Has(index)) return false;
  queue_.push_back({"", index});
  StartWork();
  return true;
}

void PictureImport::StartWork() {
  // Asked between frames (--import, a test), the loop may be resting: the
  // work starts at the next turn, not after the rest.
  if (engine::Runtime* rt = GetRuntime()) rt->Wake();
  if (working_) return;
  working_ = true;
  worker_ = StartRoutine(Work());
}

bool PictureImport::Remove(int index) {
  bool removed = false;
  try {
    removed = PicturePacks::Remove(index);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("pictures: not removed: ") + e.what());
  }
  if (removed) {
    if (MoreDinosCard* c = cards.Get()) c->RemoveCard(index);
    onDone.Invoke(index);
  }
  return removed;
}

void PictureImport::Pick() {
  if (engine::PictureFile::CanPick())
    engine::PictureFile::Pick();
  else
    Show("Drop a picture (PNG, JPEG or WebP) on the window to make it a puzzle.");
}

engine::Routine PictureImport::Work() {
  while (!queue_.empty()) {
    const Task task = queue_.front();
    queue_.pop_front();
    std::shared_ptr<PictureJob> job;
    try {
      job =
          task.recut ? PicturePacks::StartRecut(task.recut) : PicturePacks::StartImport(task.path);
    } catch (const engine::PictureError& e) {
      engine::Log::Warning(std::string("pictures: refused ") + task.path + ": " + e.what());
      Show(std::string("This picture cannot be a puzzle: ") + e.what() + ".");
      Done(0);
      continue;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("pictures: no other cut: ") + e.what());
      Done(0);
      continue;
    }
    if (!task.recut) Show("Your picture is on its way to becoming a puzzle...", false);
    // On a worker, or where there are none (or none starts) a step a frame.
    // The job is shared, so a worker still running when the game goes away
    // finishes on its own; nothing is kept then.
    bool onWorker = false;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    if (engine::Platform::HasThreads()) {
      try {
        WorkerPool::Shared().Run([job, finished] {
          job->Run();
          finished->store(true);
        });
        onWorker = true;
      } catch (const std::system_error& e) {
        engine::Log::Warning(std::string("pictures: no worker, a step a frame: ") + e.what());
      }
    }
    if (onWorker) {
      // Polled every frame: frames keep coming meanwhile. The wait holds a
      // plain pointer (`finished` lives on in this frame): GCC 12 loses a
      // copied shared_ptr captured by a lambda in a co_await's operand.
      std::atomic<bool>* flag = finished.get();
      co_await engine::WaitUntil([flag] { return flag->load(); });
    } else {
      while (job->Step()) co_await engine::NextFrame();
    }
    Done(Finish(*job));
  }
  working_ = false;
}

int PictureImport::Finish(PictureJob& job) {
  const bool recut = job.IsRecut();
  try {
    const int index = PicturePacks::Finish(job);
    if (MoreDinosCard* c = cards.Get()) c->AddMadeCard(index);
    if (!recut) Show("Your picture is a puzzle now: find it with the drawings.");
    return index;
  } catch (const engine::PictureError& e) {
    engine::Log::Warning(std::string("pictures: refused a picture: ") + e.what());
    Show(std::string("This picture cannot be a puzzle: ") + e.what() + ".");
  } catch (const std::exception& e) {
    if (recut) {
      engine::Log::Error(std::string("pictures: no other cut: ") + e.what());
    } else {
      engine::Log::Error(std::string("pictures: not kept: ") + e.what());
      Show("The picture could not be kept: there is no room for it.");
    }
  }
  return 0;
}

void PictureImport::Done(int index) {
  lastIndex_ = index;
  onDone.Invoke(index);
}

void PictureImport::OnEnable() {
  if (engine::Runtime* rt = GetRuntime()) rt->onFileDropped.Add(this, &PictureImport::Dropped);
  if (engine::SceneObject* n = notice.Get()) n->SetActive(false);
  // Disabling stopped the routines: what was queued starts again.
  working_ = false;
  if (!queue_.empty()) StartWork();
}

void PictureImport::OnDisable() {
  if (engine::Runtime* rt = GetRuntime()) rt->onFileDropped.Remove(this, &PictureImport::Dropped);
}

void PictureImport::Dropped(std::string path) { Import(path); }

void PictureImport::Show(const std::string& text, bool hide) {
  last_ = text;
  engine::SceneObject* n = notice.Get();
  if (!n) return;
  if (engine::Text* t = noticeText.Get()) t->SetText(text);
  n->SetActive(true);
  if (hide_) StopRoutine(hide_);
  hide_ = hide ? StartRoutine(HideLater()) : nullptr;
}

engine::Routine PictureImport::HideLater() {
  co_await engine::WaitSeconds(noticeSeconds);
  if (engine::SceneObject* n = notice.Get()) n->SetActive(false);
}

}  // namespace dino
