#include "game/PictureImport.h"

#include <atomic>
#include <exception>
#include <system_error>

#include "data/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PictureFile.h"
#include "engine/runtime/Runtime.h"
#include "game/MoreDinosCard.h"
#include "game/PictureJob.h"
#include "game/PicturePacks.h"

namespace dino {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // a browser build without threads
#else
constexpr bool kThreads = true;
#endif
}  // namespace

void PictureImport::Import(const std::string& path) {
  queue_.push_back({path, 0});
  if (!working_) {
    working_ = true;
    worker_ = StartRoutine(Work());
  }
}

bool PictureImport::Recut(int index) {
  if (!PicturePacks::Has(index)) return false;
  queue_.push_back({"", index});
  if (!working_) {
    working_ = true;
    worker_ = StartRoutine(Work());
  }
  return true;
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
    co_await RunJob(job);
    Done(Finish(*job));
  }
  working_ = false;
}

engine::Routine PictureImport::RunJob(std::shared_ptr<PictureJob> job) {
  bool onWorker = false;
  // The job is shared, so a worker still running when the game goes away
  // finishes on its own; nothing is kept then.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  if (kThreads) {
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
    // Polled every frame: frames keep coming meanwhile.
    co_await engine::WaitUntil([finished] { return finished->load(); });
  } else {
    while (job->Step()) co_await engine::NextFrame();
  }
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
  if (!queue_.empty()) {
    working_ = true;
    worker_ = StartRoutine(Work());
  }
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
