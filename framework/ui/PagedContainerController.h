#pragma once
// A container that shows one page of items at a time, with optional previous
// and next buttons; each rebuild fades the container out and back in over
// 0.65 s. Dividers are pooled and reused by every page.
#include <algorithm>

#include <glm/glm.hpp>

#include "engine/routines/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ContainerController.h"

namespace dino {

template <class T>
class PagedContainerController : public ContainerController<T> {
 public:
  using Base = ContainerController<T>;

  // 0 or less: no paging.
  int pageSize = -1;
  engine::Ref<engine::Button> prevButton;
  engine::Ref<engine::Button> nextButton;

  void NextPage() {
    if (pageSize <= 0) return;
    if (start + pageSize < static_cast<int>(Base::items().size())) {
      start += pageSize;
      Refresh();
    }
  }
  void PreviousPage() {
    if (pageSize <= 0) return;
    if (start - pageSize >= 0) {
      start -= pageSize;
      Refresh();
    }
  }

  int Start() const { return start; }
  float FadeDuration() const { return fadeDuration; }

  void OnCreate() override {
    Base::OnCreate();
    cg = this->template GetComponent<engine::CanvasGroup>();
    if (cg) cg->SetAlpha(0.f);
  }
  void OnEnable() override {
    if (prevButton) prevButton->onClick.Add(this, &PagedContainerController::PreviousPage);
    if (nextButton) nextButton->onClick.Add(this, &PagedContainerController::NextPage);
    if (pendingRefresh) {
      pendingRefresh = false;
      this->StartRoutine(RefreshRoutine(!firstRefresh));
    }
    firstRefresh = false;
  }
  void OnDisable() override {
    if (prevButton) prevButton->onClick.Remove(this, &PagedContainerController::PreviousPage);
    if (nextButton) nextButton->onClick.Remove(this, &PagedContainerController::NextPage);
  }

 protected:
  void Refresh() override {
    Base::Refresh();
    // Routines run only on live components, and creation comes before
    // enabling: a rebuild asked for until then runs on enable.
    if (!this->IsActiveAndEnabled()) {
      pendingRefresh = true;
      return;
    }
    this->StartRoutine(RefreshRoutine(true));
  }

 private:
  bool IsPooled(const engine::SceneObject* o) const {
    return std::any_of(Base::dividers.begin(), Base::dividers.end(),
                       [o](const engine::Ref<engine::SceneObject>& d) { return d.Get() == o; });
  }

  // The rebuild from creation has nothing shown to fade out.
  engine::Routine RefreshRoutine(bool fadeOut) {
    if (engine::CanvasGroup* g = cg.Get(); g && fadeOut)
      co_await engine::Tweens::Fade(*g, 0.f, fadeDuration).WaitForCompletion();

    engine::SceneObject& self = this->Owner();
    for (engine::SceneObject* child : self.Children()) {
      if (IsPooled(child)) continue;
      child->SetActive(false);
      Base::DestroyItem(child);
    }
    // What is left are pooled dividers: detached, hidden, kept.
    for (engine::SceneObject* child : self.Children()) {
      child->SetActive(false);
      child->SetParent(nullptr, false);
    }

    const int count = static_cast<int>(Base::items().size());
    const int end = pageSize > 0 ? std::min(start + pageSize, count) : count;
    int d = 0;
    for (int i = start; i < end; ++i) {
      Attach(Base::CreateItem(Base::items()[static_cast<size_t>(i)]));
      if (i < end - 1 && Base::dividerTemplate) Attach(Base::GetDivider(d++));
    }
    for (engine::SceneObject* child : self.Children()) child->SetActive(true);

    if (engine::Button* b = prevButton.Get()) b->SetInteractable(pageSize > 0 && start > 0);
    if (engine::Button* b = nextButton.Get())
      b->SetInteractable(pageSize > 0 && start + pageSize < count);

    if (engine::CanvasGroup* g = cg.Get())
      co_await engine::Tweens::Fade(*g, 1.f, fadeDuration).WaitForCompletion();
  }

  void Attach(engine::SceneObject* o) {
    if (!o) return;
    o->SetParent(&this->Owner(), false);
    o->GetTransform().SetLocalPosition(glm::vec3(0.f));
  }

  engine::Ref<engine::CanvasGroup> cg;
  const float fadeDuration = 0.65f;
  int start = 0;
  bool pendingRefresh = false;
  bool firstRefresh = true;
};

}  // namespace dino
