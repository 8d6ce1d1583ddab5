// The tab control: the header row, numbering of visible tabs, showing only the selected page,
// the change event, selection by the pointer and pages that are freed.
#include <gtest/gtest.h>

#include <vector>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_resources.h"
#include "kx_layouts.h"
#include "kx_recording_designer.h"
#include "kx_scene_editor.h"
#include "kx_shapes.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// Puts a 200 x 150 tab control at (10, 10) of the scene and counts its change events. Positions of
// tabs and pages are relative to the control, pointer positions to the scene, so the two differ by
// 10.
class TabControlTest : public ControlsTest {
protected:
  // Set in the constructor because gtest runs SetUp only afterwards, so the flag already holds
  // when the base class prepares the scene.
  TabControlTest() { WithDefaultStyle = true; }
  void SetUp() override {
    ControlsTest::SetUp();
    tabs = Place<TkxTabControl>(10, 10, 200, 150);
    tabs->OnChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, tabs);
      ++changes;
    };
  }
  // The page becomes a child of the tab control, beside its tab, and is tied to the tab by
  // SetLayout alone. Only tabs with a page add to pages, so an index into pages matches the tab's
  // index only while each earlier tab has one.
  TkxTabItem* AddTab(float Width, float Height, bool WithPage = true) {
    auto* t = Make<TkxTabItem>(tabs);
    t->SetWidth(Width);
    t->SetHeight(Height);
    if (WithPage) {
      auto* page = Make<TkxLayout>(tabs);
      t->SetLayout(page);
      pages.push_back(page);
    }
    return t;
  }

  TkxTabControl* tabs = nullptr;
  // Plain pointers that do not follow the pages' lifetime: a test that frees a page must not use
  // its entry again.
  std::vector<TkxLayout*> pages;
  int changes = 0;
};

// A tab takes its own width plus its left and right padding, and the row is the highest tab plus
// the top and bottom padding. In the second case the tabs start at 2, at 2 + 40 + 3 + 2 = 47 and
// at 47 + 50 + 3 + 2 = 102, and the row is 26 + 1 + 4 = 31 high.
TEST_F(TabControlTest, HeadersSitInOneRowAsHighAsTheHighestTab) {
  struct Case {
    const char* name;
    TkxRect padding;  // of every tab
    std::vector<float> widths, heights;
    std::vector<float> xs;
    float y, rowHeight;
  };
  const Case cases[] = {
      {"zero paddings", {0, 0, 0, 0}, {40, 50, 60}, {20, 26, 18}, {0, 40, 90}, 0, 26},
      {"paddings widen the steps", {2, 1, 3, 4}, {40, 50, 60}, {20, 26, 18}, {2, 47, 102}, 1, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TkxTabItem*> items;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      items.push_back(AddTab(c.widths[i], c.heights[i]));
      TkxBounds pad(c.padding);
      items.back()->SetPadding(&pad);
    }
    scene->PaintAll();  // takes the default style
    tabs->ArrangeChildren();
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->Index(), int(i));
      EXPECT_FLOAT_EQ(items[i]->Position()->X(), c.xs[i]) << i;
      EXPECT_FLOAT_EQ(items[i]->Position()->Y(), c.y) << i;
      // Lower tabs are stretched to the row: in both cases each ends up 26 high, also the one
      // created with 18.
      EXPECT_FLOAT_EQ(items[i]->Height(), c.rowHeight - c.padding.Top - c.padding.Bottom) << i;
    }
    // The style fills the area below the header row and is in front of the tabs.
    TkxVisualObject* style = tabs->StyleObject();
    ASSERT_NE(style, nullptr);
    EXPECT_FLOAT_EQ(style->Position()->Y(), c.rowHeight);
    EXPECT_FLOAT_EQ(style->Height(), 150 - c.rowHeight);
    EXPECT_FLOAT_EQ(style->Width(), 200);
    EXPECT_GT(tabs->ChildIndex(style), tabs->ChildIndex(items.back()));
    // The control is shared by the cases, so the tabs must go before the next case expects indexes
    // from 0. The pages are children of the control and are freed on their own; clearing the list
    // drops the dead pointers.
    for (TkxTabItem* t : items) t->Free();
    for (TkxLayout* p : pages) p->Free();
    pages.clear();
  }
}

TEST_F(TabControlTest, OnlyTheSelectedPageIsShownAndChangeFiresOnce) {
  std::vector<TkxTabItem*> items{AddTab(40, 20), AddTab(50, 20), AddTab(60, 20)};
  TkxBounds margins(RectOf(3, 4, 5, 6));
  tabs->SetMargins(&margins);
  scene->PaintAll();
  struct Case {
    int index;
    int changes;     // change events fired by this step
    int shownPage;   // -1: none
  };
  // Setting 1 twice fires once. The index 5, past the last tab, is stored as it is and shows no
  // page. Going from 5 to -1 still fires, although no page is shown before or after: the event
  // follows the index, not the page.
  const Case steps[] = {{1, 1, 1}, {1, 0, 1}, {0, 1, 0}, {5, 1, -1}, {-1, 1, -1}, {2, 1, 2}};
  int previous = -1;
  for (const Case& s : steps) {
    SCOPED_TRACE(testing::Message() << previous << " -> " << s.index);
    // Reset for each step, so that an event left over from the step before cannot hide a missing
    // one.
    changes = 0;
    tabs->SetItemIndex(s.index);
    EXPECT_EQ(tabs->ItemIndex(), s.index);
    EXPECT_EQ(changes, s.changes);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pages[i]->Visible(), i == s.shownPage) << "page " << i;
      EXPECT_EQ(pages[i]->DesignHide(), i != s.shownPage) << "page " << i;
      EXPECT_EQ(items[i]->IsSelected(), i == s.index) << "tab " << i;
    }
    if (s.shownPage >= 0) {
      TkxLayout* page = pages[s.shownPage];
      // A higher child index is painted later; behind the style, which fills the same area, the
      // page would be covered.
      EXPECT_GT(tabs->ChildIndex(page), tabs->ChildIndex(tabs->StyleObject())) << "the page is in front";
      EXPECT_TRUE(page->ClipChildren());
      // Placed below the header inside the control's margins.
      EXPECT_FLOAT_EQ(page->Position()->X(), 3);
      EXPECT_FLOAT_EQ(page->Position()->Y(), 4 + 20);
      EXPECT_FLOAT_EQ(page->Width(), 200 - 3 - 5);
      // The header row and both vertical margins come off the height: 150 - 20 - 4 - 6 = 120.
      EXPECT_FLOAT_EQ(page->Height(), 150 - 20 - 4 - 6);
    }
    previous = s.index;
  }
}

TEST_F(TabControlTest, TabWithoutPageSelectsAndShowsItsState) {
  AddTab(40, 20);
  // Without a page of its own this tab adds nothing to pages, so pages[0] is the first tab's.
  TkxTabItem* bare = AddTab(50, 20, false);
  scene->PaintAll();
  // The look's first child carries the colour. A missing style or a child of another type both end
  // as null, which the assertion below catches before the colour is read.
  auto* face = dynamic_cast<TkxRectangle*>(bare->StyleObject() ? bare->StyleObject()->ChildAt(0) : nullptr);
  ASSERT_NE(face, nullptr);
  // Styling fires "IsSelected" with False, which settles on the unselected colour.
  EXPECT_TRUE(kx_test::PumpUntil([&] { return face->Fill()->SolidColor() == 0xFF404040u; }));
  tabs->SetItemIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(bare->IsSelected());
  EXPECT_FALSE(pages[0]->Visible());
  // The colour settles only while the event loop runs, so it is waited for; the index, the event
  // and the pages are checked directly after the call.
  EXPECT_TRUE(kx_test::PumpUntil([&] { return face->Fill()->SolidColor() == 0xFF606060u; }));
  tabs->SetItemIndex(0);
  EXPECT_TRUE(pages[0]->Visible());
  EXPECT_TRUE(kx_test::PumpUntil([&] { return face->Fill()->SolidColor() == 0xFF404040u; }));
}

TEST_F(TabControlTest, ReleasingTheLeftButtonOnATabSelectsIt) {
  AddTab(40, 20);
  AddTab(50, 20);
  scene->PaintAll();
  // The second header spans x 50..100 in the scene (the control sits at 10, 10).
  scene->MouseDown(TMouseButton::mbRight, {}, 70, 20);
  // The right button goes first, while nothing is selected yet, so a selection made by it could
  // not be mistaken for one by the left button.
  scene->MouseUp(TMouseButton::mbRight, {}, 70, 20);
  EXPECT_EQ(tabs->ItemIndex(), -1) << "the right button selects nothing";
  scene->MouseDown(TMouseButton::mbLeft, {}, 70, 20);
  EXPECT_EQ(tabs->ItemIndex(), -1) << "pressing alone selects nothing";
  scene->MouseUp(TMouseButton::mbLeft, {}, 70, 20);
  EXPECT_EQ(tabs->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(pages[1]->Visible());
}

// ItemIndex is a position among the visible tabs and not a tie to one tab. With the first tab
// hidden, the second becomes 0 and the third 1, so the unchanged index 1 moves the selection on to
// the third.
TEST_F(TabControlTest, HidingATabRenumbersTheTabsAfterIt) {
  std::vector<TkxTabItem*> items{AddTab(40, 20), AddTab(50, 20), AddTab(60, 20)};
  scene->PaintAll();
  tabs->SetItemIndex(1);
  items[0]->SetVisible(false);
  tabs->ArrangeChildren();
  EXPECT_EQ(items[1]->Index(), 0);
  EXPECT_EQ(items[2]->Index(), 1);
  // A hidden tab takes no room in the row.
  EXPECT_FLOAT_EQ(items[1]->Position()->X(), 0);
  // Index 1 now names the third tab, whose page is the one shown.
  EXPECT_FALSE(pages[1]->Visible());
  EXPECT_TRUE(pages[2]->Visible());
  EXPECT_EQ(tabs->ItemByIndex(1), items[2]);
}

TEST_F(TabControlTest, FreeingAPageClearsTheTabsLayoutOnly) {
  TkxTabItem* first = AddTab(40, 20);
  TkxTabItem* second = AddTab(50, 20);
  scene->PaintAll();
  tabs->SetItemIndex(1);
  // The freed page belongs to the selected tab. From here on pages[1] is a dead pointer and is not
  // read again.
  pages[1]->Free();
  EXPECT_EQ(second->Layout(), nullptr);
  EXPECT_EQ(second->Parent(), tabs);
  EXPECT_EQ(first->Layout(), pages[0]);
  // Going away and back makes the tab control select a tab whose page is gone, which must work as
  // for a tab that never had one.
  tabs->SetItemIndex(0);
  tabs->SetItemIndex(1);
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(pages[0]->Visible());
}

TEST_F(TabControlTest, InsertingATabAtDesignTimeGivesItAPage) {
  TkxTabItem* t = AddTab(40, 20, false);
  // Called directly, without a designer, to show that the tab creates the page itself.
  t->DesignerInserted();
  ASSERT_NE(t->Layout(), nullptr);
  EXPECT_EQ(t->Layout()->Parent(), tabs);
  EXPECT_EQ(t->Layout()->Owner(), t->Owner());
  TkxVisualObject* page = t->Layout();
  t->DesignerInserted();
  EXPECT_EQ(t->Layout(), page) << "a tab with a page keeps it";
  EXPECT_EQ(tabs->DesignItemClassName(), "TkxTabItem");
  // The class offered for new items depends on the kind of tab control, so a derived control has
  // to name its own.
  EXPECT_EQ(Make<TkxHudTabControl>()->DesignItemClassName(), "TkxHudTabItem");
}

TEST_F(TabControlTest, TheDesignMenuAddsATabWhosePageTheDesignerNames) {
  TRecordingDesigner designer;
  // Declared after the designer and therefore destroyed before it, so the hook does not outlive
  // the object it points to.
  TkxDesignerScope hook(&designer);
  scene->SetDesignTime(true);
  // The right click below opens the menu for the selected control, so the tab control is selected
  // first.
  scene->Editor().SetDesignSelection(tabs);
  scene->MouseDown(TMouseButton::mbRight, {}, 100, 100);
  scene->MouseUp(TMouseButton::mbRight, {}, 100, 100);
  ASSERT_NE(scene->Editor().DesignMenu(), nullptr);
  ASSERT_TRUE(scene->Editor().DesignMenu()->Click({"Add TabItem"}));
  // The added tab is found through the selection, which moves from the tab control to the new
  // item.
  auto* item = dynamic_cast<TkxTabItem*>(scene->GetSelected());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), tabs);
  EXPECT_EQ(item->Name(), "TabItem1");
  EXPECT_EQ(item->Text(), u"TabItem");
  ASSERT_NE(item->Layout(), nullptr);
  EXPECT_EQ(item->Layout()->Name(), "Layout2");
  EXPECT_EQ(item->Layout()->Parent(), tabs);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The order in this text matters. ItemIndex is read before any tab exists, and each tab names a
// page that is only created further down, so loading has to keep an index without a tab and settle
// the references later.
const char kTabForm[] = R"(object TabForm: TTabForm
  Left = 1000
  Top = 600
  Width = 300
  Height = 200
  Caption = 'Tabs'
  object kxScene1: TkxScene
    Align = alClient
    object Root1: TkxBackground
      object TabControl1: TkxTabControl
        Position.Point = '(7,5)'
        Width = 285
        Height = 180
        ItemIndex = 1
        object TabItem1: TkxTabItem
          Width = 80
          Text = '1. Texture'
          Layout = Page1
        end
        object TabItem2: TkxTabItem
          Width = 80
          Text = '2. Mask'
          Layout = Page2
        end
        object Page1: TkxLayout
        end
        object Page2: TkxLayout
        end
      end
    end
  end
end
)";

class TTabForm : public TForm {
  KX_CLASS(TTabForm, TForm)
  TkxTabControl* TabControl1 = nullptr;
  TkxTabItem* TabItem1 = nullptr;
  TkxTabItem* TabItem2 = nullptr;
  TkxLayout* Page1 = nullptr;
  TkxLayout* Page2 = nullptr;
};
// The names tie the objects of the form data to the members and must match the object names there.
// The scene and its root have no member because no test reads them.
KX_IMPLEMENT_CLASS(TTabForm) {
  b.Field("TabControl1", &TTabForm::TabControl1);
  b.Field("TabItem1", &TTabForm::TabItem1);
  b.Field("TabItem2", &TTabForm::TabItem2);
  b.Field("Page1", &TTabForm::Page1);
  b.Field("Page2", &TTabForm::Page2);
}

class TabFormTest : public GtkControlsTest {
protected:
  void SetUp() override {
    GtkControlsTest::SetUp();
    RegisterPlatformClasses();
    RegisterClasses<TkxScene, TTabForm>();
    // The form data is registered under the form's class name. The size leaves out the terminating
    // zero that the literal adds.
    RegisterResource("TTabForm", "FORMDATA", kTabForm, sizeof(kTabForm) - 1);
  }
  void TearDown() override {
    // Undone before the base class cleans up, so that a later test does not find this form data.
    UnRegisterResource("TTabForm", "FORMDATA");
    GtkControlsTest::TearDown();
  }
};

TEST_F(TabFormTest, FormDataNamesEachTabsPageAndKeepsTheSelection) {
  TOwnedPtr<TTabForm> form = CreateUnique<TTabForm>();
  // Stops the test before the members are used if the form data was not loaded, since they start
  // as null.
  ASSERT_NE(form->TabControl1, nullptr);
  // The index written ahead of the tabs has survived loading.
  EXPECT_EQ(form->TabControl1->ItemIndex(), 1);
  EXPECT_EQ(form->TabItem1->Layout(), form->Page1);
  EXPECT_EQ(form->TabItem2->Layout(), form->Page2);
  form->TabControl1->SetItemIndex(0);
  EXPECT_TRUE(form->Page1->Visible());
  EXPECT_FALSE(form->Page2->Visible());
  EXPECT_TRUE(form->TabItem1->IsSelected());
  EXPECT_EQ(form->TabItem1->Text(), u"1. Texture");
}

}  // namespace
}  // namespace kx::test
