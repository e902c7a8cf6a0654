/*
 * Checks two containers that turn a list of strings into child objects with dividers between them:
 * one rebuilds at once, the other shows a page at a time and fades around each rebuild. Feed plugs
 * in the callbacks that create items and record destroyed ones, and Children renders the result as
 * a single string to compare. The paged fixture wires everything before activation, since the
 * first build starts without a call from the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "ui/AutoSizer.h"
#include "ui/ListContainerController.h"
#include "ui/PagedContainerController.h"

using namespace dino;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

// Names of the container's children; dividers show as "|".
template <class C>
std::string Children(const C& c) {
  std::string s;
  for (auto* ch : c.Owner().Children()) s += ch->Name() == "Divider" ? "|" : ch->Name();
  return s;
}

template <class C>
void Feed(C* c, std::vector<std::string>& destroyed) {
  // The new object has no parent yet; the container attaches it to its own object.
  c->OnCreateItem = [](const std::string& s) { return engine::SceneObject::Create(s); };
  // Keeps the name, not the pointer, as the object may be gone by the time the list is compared.
  c->OnDestroyItem = [&destroyed](engine::SceneObject* o) { destroyed.push_back(o->Name()); };
}

TEST_F(HeadlessTest, ListContainerAlternatesItemsAndDividersAndAsksForAResize) {
  auto* root = world.Create("Root");
  auto* sizer = root->AddComponent<AutoSizer>();
  auto* box = world.Create("Box", root);
  auto* fitter = box->AddComponent<engine::ContentSizeFitter>();
  // Lets any earlier resize finish, so the flag checked below comes from adding the list.
  world.Step(2);
  auto* list = box->AddComponent<ListContainerController<std::string>>();
  std::vector<std::string> destroyed;
  Feed(list, destroyed);
  EXPECT_TRUE(sizer->IsResizing());  // an empty rebuild still asks
  // Ends that resize, so the disabled fitter further down is the work of setItems.
  world.Step(2);

  auto* templ = world.Create("Divider");
  list->dividerTemplate = templ;
  list->setItems({"a", "b", "c"});
  EXPECT_EQ(Children(*list), "a|b|c");
  EXPECT_FALSE(fitter->Enabled());  // the sizer above resizes the contents
  list->dividerTemplate = nullptr;
  // Old children are removed from last to first, so a|b|c is reported as c, Divider, b, Divider,
  // a.
  list->setItems({"x", "y", "z"});
  EXPECT_EQ(Children(*list), "xyz");
  // Every old child went through OnDestroyItem, dividers too, and is gone now.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"c", "Divider", "b", "Divider", "a"}));
  EXPECT_EQ(templ->Name(), "Divider");  // the template itself stays
}

class PagedTest : public HeadlessTest {
 protected:
  PagedTest() {
    auto* canvas = MakeCanvas(world);
    prev = world.Create("Prev", canvas)->AddComponent<engine::Button>();
    next = world.Create("Next", canvas)->AddComponent<engine::Button>();
    // The template lives outside the box, so it is never counted among the container's children.
    templ = world.Create("Divider");
    templ->SetActive(false);
    auto* o = world.Create("Box", canvas);
    o->SetActive(false);
    cg = o->AddComponent<engine::CanvasGroup>();
    paged = o->AddComponent<PagedContainerController<std::string>>();
    paged->pageSize = 5;
    paged->prevButton = prev;
    paged->nextButton = next;
    paged->dividerTemplate = templ;
    Feed(paged, destroyed);
    o->SetActive(true);
  }
  // Steps until the fades of one rebuild are over.
  void Settle() { world.Step(14, 0.1f); }
  // Two full pages of five and one item over, so the last page holds a single item and no divider.
  static std::vector<std::string> Eleven() {
    std::vector<std::string> v;
    for (int i = 0; i < 11; ++i) v.push_back(std::to_string(i));
    return v;
  }
  engine::Button *prev = nullptr, *next = nullptr;
  engine::SceneObject* templ = nullptr;
  engine::CanvasGroup* cg = nullptr;
  PagedContainerController<std::string>* paged = nullptr;
  std::vector<std::string> destroyed;
};

TEST_F(PagedTest, ElevenItemsInPagesOfFive) {
  // Settle runs 14 steps of 0.1 s, 1.4 s in all, which covers the 0.65 s fade out and the fade in
  // after it.
  Settle();
  EXPECT_FLOAT_EQ(cg->Alpha(), 1.f);  // the first build fades in
  paged->setItems(Eleven());
  Settle();
  EXPECT_EQ(Children(*paged), "0|1|2|3|4");
  EXPECT_FALSE(prev->Interactable());
  EXPECT_TRUE(next->Interactable());
  // Five items need four dividers. Their pointers are kept to show that later pages reuse these
  // objects instead of making new ones.
  std::vector<engine::SceneObject*> pool;
  for (auto* ch : paged->Owner().Children())
    if (ch->Name() == "Divider") pool.push_back(ch);
  ASSERT_EQ(pool.size(), 4u);

  next->onClick.Invoke();
  world.Step(3, 0.1f);
  EXPECT_LT(cg->Alpha(), 1.f);  // fading out over 0.65 s
  // At 0.3 s the fade out is still running, and the old page has to stay in place until it is
  // done.
  EXPECT_EQ(Children(*paged), "0|1|2|3|4");
  Settle();
  EXPECT_FLOAT_EQ(cg->Alpha(), 1.f);
  EXPECT_EQ(Children(*paged), "5|6|7|8|9");
  // Items alone reach OnDestroyItem here, first to last; the dividers go back to the pool, unlike
  // in the plain list, where they are destroyed too.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  for (auto* ch : paged->Owner().Children())
    if (ch->Name() == "Divider") {
      EXPECT_NE(std::find(pool.begin(), pool.end(), ch), pool.end());
    }
  EXPECT_TRUE(prev->Interactable());
  EXPECT_TRUE(next->Interactable());

  paged->NextPage();
  Settle();
  EXPECT_EQ(Children(*paged), "10");
  EXPECT_FALSE(next->Interactable());
  // The surplus dividers wait, detached and alive, in the pool.
  for (auto* d : pool) {
    EXPECT_TRUE(d->IsAlive());
    EXPECT_EQ(d->Parent(), nullptr);
  }
  paged->NextPage();  // on the last page: no rebuild
  world.Step();
  // A rebuild would have begun to fade out during that Step, so a full alpha means none started.
  EXPECT_FLOAT_EQ(cg->Alpha(), 1.f);

  prev->onClick.Invoke();
  Settle();
  EXPECT_EQ(Children(*paged), "5|6|7|8|9");
}

TEST_F(PagedTest, NoPagingShowsEverythingAndTurnsTheButtonsOff) {
  paged->pageSize = -1;
  paged->setItems(Eleven());
  Settle();
  // A page size of -1 turns paging off: eleven items plus the ten dividers between them make 21
  // children.
  EXPECT_EQ(paged->Owner().ChildCount(), 21u);
  EXPECT_FALSE(prev->Interactable());
  EXPECT_FALSE(next->Interactable());
  paged->NextPage();
  paged->PreviousPage();
  world.Step();
  EXPECT_FLOAT_EQ(cg->Alpha(), 1.f);  // no rebuild started
  EXPECT_EQ(paged->Start(), 0);
}

}  // namespace
