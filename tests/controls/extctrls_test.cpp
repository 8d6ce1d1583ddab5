// The extended controls: the plot grid's lines, the dock bar's magnification, image list items
// showing file names, the drop target and the iPhone button's background.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kx_controls_fixture.h"
#include "kx_custom_scene.h"
#include "kx_drop_scene_test.h"
#include "kx_extctrls.h"
#include "kx_file_drop.h"
#include "kx_forms.h"
#include "kx_own_display.h"
#include "kx_real_drag.h"
#include "kx_temp_folder.h"

namespace kx::test {
namespace {

int AlphaAt(TkxTestScene* Scene, int X, int Y) { return static_cast<int>(Scene->PixelAt(X, Y) >> 24); }

// ---- plot grid

struct GridCase {
  const char* What;
  // Width in the grid's units; ScaleBy scales the grid up in the scene.
  float Width, Frequency, Marks, ScaleBy;
  // Columns (scene pixels) of a row away from the horizontal lines, with the alpha expected.
  std::vector<std::pair<int, int>> Columns;
};

class PlotGrid : public ControlsTest {};

TEST_F(PlotGrid, LinesMarksAndAxesFallWhereTheyShould) {
  // A 10-high grid: the horizontal axis covers rows 5 and 6, so row 1 shows only vertical lines.
  // Opaque black lines: a faint line has 40 % of the alpha (102), a mark or the axis all of it.
  const GridCase cases[] = {
      {"every 5 units, a mark every 2 lines", 40, 5, 2, 1,
       {{20, 255}, {21, 255}, {22, 0}, {25, 102}, {15, 102}, {30, 255}, {10, 255}, {35, 102}, {5, 102}, {0, 0}}},
      {"narrower than twice the step: only the axis", 8, 5, 2, 1, {{4, 255}, {5, 255}, {6, 0}, {1, 0}, {7, 0}}},
      {"no marks: every line faint", 40, 5, 0, 1, {{20, 255}, {25, 102}, {30, 102}, {10, 102}}},
      {"a mark needs a whole offset: 2.5 is faint (split over two pixels), 5 is a mark", 40, 2.5f, 1, 1,
       {{22, 51}, {23, 51}, {25, 255}, {30, 255}, {17, 51}, {15, 255}}},
      {"one-unit steps one pixel apart are left out", 20, 1, 0, 1, {{10, 255}, {9, 0}, {12, 0}}},
      {"the same steps scaled up to two pixels are drawn", 20, 1, 0, 2,
       {{21, 255}, {18, 102}, {19, 102}, {16, 102}, {17, 102}}},
      {"steps under two pixels are left out, marks two pixels apart or more stay", 40, 0.5f, 10, 1,
       {{20, 255}, {21, 255}, {22, 0}, {25, 255}, {15, 255}, {30, 255}, {23, 0}}},
      {"a tiny step on a wide grid draws only the axes", 40, 0.001f, 25, 1, {{20, 255}, {21, 255}, {22, 0}, {25, 0}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* grid = MakeRoot<TkxPlotGrid>(c.Width, 10);
    grid->Scale()->SetPoint(PointOf(c.ScaleBy, c.ScaleBy));
    grid->SetFrequency(c.Frequency);
    grid->SetMarks(c.Marks);
    TkxBrush black(TkxBrushStyle::kxBrushSolid, 0xFF000000u);
    grid->SetLineFill(&black);
    scene->PaintAll();
    for (auto [x, alpha] : c.Columns) EXPECT_NEAR(AlphaAt(scene, x, 1), alpha, 2) << "column " << x;
    grid->Free();
  }
}

TEST_F(PlotGrid, FrequencyNeverFallsBelowAThousandth) {
  auto* grid = MakeRoot<TkxPlotGrid>(40, 10);
  for (float v : {0.0f, -3.0f, 0.0001f}) {
    grid->SetFrequency(v);
    EXPECT_FLOAT_EQ(grid->Frequency(), 0.001f) << v;
  }
  grid->SetFrequency(2);
  EXPECT_FLOAT_EQ(grid->Frequency(), 2);
}

// ---- dock bar

class DockBar : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bar = MakeRoot<TkxDockBar>(400, 100);
    for (int i = 0; i < 3; ++i) items.push_back(Make<TkxVisualObject>(bar));
    bar->ArrangeChildren();
  }
  void Place(std::initializer_list<float> Xs) {
    auto it = items.begin();
    for (float x : Xs) (*it++)->Position()->SetX(x);
  }
  // The row is contiguous, centred on the bar and sits on its bottom edge.
  void ExpectRow(bool WithMouse) {
    float total = 0;
    for (auto* o : items) total += o->Width();
    float x = 200 - total / 2;
    for (auto* o : items) {
      EXPECT_NEAR(o->Position()->X(), x, 1e-3);
      EXPECT_FLOAT_EQ(o->Height(), o->Width());
      EXPECT_FLOAT_EQ(o->Position()->Y(), 100 - o->Height() - (WithMouse ? 1 : 0));
      x += o->Width();
    }
  }
  std::vector<float> Sizes() const {
    std::vector<float> r;
    for (auto* o : items) r.push_back(o->Width());
    return r;
  }
  TkxDockBar* bar = nullptr;
  std::vector<TkxVisualObject*> items;
};

TEST_F(DockBar, WithoutTheMouseEveryChildIsMinSizeInACentredRow) {
  EXPECT_EQ(Sizes(), (std::vector<float>{32, 32, 32}));
  EXPECT_FLOAT_EQ(items[0]->Position()->X(), 152);
  ExpectRow(false);
  // The mouse on the left edge counts as no mouse.
  bar->MouseMove({}, 0, 50, 0, 0);
  EXPECT_EQ(Sizes(), (std::vector<float>{32, 32, 32}));
  ExpectRow(false);
}

TEST_F(DockBar, TheChildUnderTheMouseGrowsAndItsNeighboursFollowASine) {
  // Children at 152, 184 and 216; the mouse over the middle one, 22 px left of the right child's
  // centre... and 42 px from it.
  bar->MouseMove({}, 190, 50, 0, 0);
  const float reach = 96;
  auto grown = [&](float D) { return 32 + 32 * std::sin(float(M_PI) / 2 + (D / reach) * float(M_PI) / 2); };
  EXPECT_NEAR(items[0]->Width(), grown(168 - 190), 1e-3);
  EXPECT_FLOAT_EQ(items[1]->Width(), 64);
  EXPECT_NEAR(items[2]->Width(), grown(232 - 190), 1e-3);
  ExpectRow(true);
  bar->MouseLeave();
  EXPECT_EQ(bar->MousePoint().X, 0);
  EXPECT_EQ(Sizes(), (std::vector<float>{32, 32, 32}));
}

TEST_F(DockBar, AMouseInAGapEnlargesNothing) {
  Place({0, 100, 300});
  bar->MouseMove({}, 150, 50, 0, 0);
  EXPECT_EQ(Sizes(), (std::vector<float>{32, 32, 32}));
  ExpectRow(true);
}

TEST_F(DockBar, ACentreExactlyOneAndAHalfMaxSizesAwayKeepsMinSize) {
  // The mouse at 110 is over the first child; the third's centre is exactly 96 away, the second's 95.
  Place({100, -1, 190});
  bar->MouseMove({}, 110, 50, 0, 0);
  // Ordered by X: the child at -1 first.
  EXPECT_GT(items[1]->Width(), 32);
  EXPECT_FLOAT_EQ(items[0]->Width(), 64);
  EXPECT_FLOAT_EQ(items[2]->Width(), 32);
}

TEST_F(DockBar, HiddenChildrenAreLeftWhereTheyAre) {
  items[1]->SetVisible(false);
  items[1]->SetBounds(5, 5, 10, 10);
  bar->ArrangeChildren();
  EXPECT_FLOAT_EQ(items[1]->Width(), 10);
  EXPECT_FLOAT_EQ(items[0]->Position()->X(), 200 - 32);
  EXPECT_FLOAT_EQ(items[2]->Position()->X(), 200);
}

// ---- image list boxes, drop target, iPhone button (styled by the default style)

class ExtStyled : public StyledTest {};

TkxText* ItemText(TkxListBoxItem* Item) { return dynamic_cast<TkxText*>(Item->FindStylePart("text")); }

TEST_F(ExtStyled, ImageItemsShowTheirFileNameOnlyOnceTheirStyleIsBoundAgain) {
  for (bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    TkxListBox* list = horizontal ? static_cast<TkxListBox*>(MakeRoot<TkxHorzImageListBox>(200, 80))
                                  : MakeRoot<TkxImageListBox>(80, 200);
    auto* item = Make<TkxImageListBoxItem>(list);
    item->StringTag = "/home/user/pictures/sun set.png";
    scene->PaintAll();
    auto* border = dynamic_cast<TkxVisualObject*>(item->FindStylePart("textborder"));
    ASSERT_NE(border, nullptr);
    ASSERT_NE(ItemText(item), nullptr);
    EXPECT_FALSE(border->Visible());
    EXPECT_EQ(ItemText(item)->Text(), u"sun set.png");
    if (horizontal)
      static_cast<TkxHorzImageListBox*>(list)->SetShowFileName(true);
    else
      static_cast<TkxImageListBox*>(list)->SetShowFileName(true);
    EXPECT_FALSE(border->Visible()) << "the new value waits for the next binding";
    item->SetResource(item->Resource());
    border = dynamic_cast<TkxVisualObject*>(item->FindStylePart("textborder"));
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->Visible());
    list->Free();
  }
}

TEST_F(ExtStyled, ImageListsStartWithSquareItemsAndTheListBoxStyles) {
  auto* list = Create<TkxImageListBox>(scene);
  EXPECT_FLOAT_EQ(list->ItemHeight(), std::trunc(list->Width()));
  EXPECT_EQ(list->Resource(), "listboxstyle");
  auto* hud = Create<TkxHudImageListBox>(scene);
  EXPECT_EQ(hud->Resource(), "HudListBoxStyle");
  auto* hlist = Create<TkxHorzImageListBox>(scene);
  EXPECT_FLOAT_EQ(hlist->ItemWidth(), std::trunc(hlist->Height() + 10));
  EXPECT_EQ(hlist->Resource(), "ListBoxStyle");
  EXPECT_EQ(Create<TkxHudHorzImageListBox>(scene)->Resource(), "HudListBoxStyle");
}

TEST_F(ExtStyled, TheIPhoneButtonFillsItsBackgroundPart) {
  auto* button = MakeRoot<TkxIPhoneButton>(60, 60);
  scene->PaintAll();
  auto* background = dynamic_cast<TkxShape*>(button->FindStylePart("background"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Fill()->GetSolidColor(), 0xFF808080u);
  TkxBrush red(TkxBrushStyle::kxBrushSolid, 0xFFFF0000u);
  button->SetBackground(&red);
  EXPECT_EQ(background->Fill()->GetSolidColor(), 0xFFFF0000u);
  // A style applied again takes the current background.
  button->SetResource(button->Resource());
  background = dynamic_cast<TkxShape*>(button->FindStylePart("background"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Fill()->GetSolidColor(), 0xFFFF0000u);
}

// The drop target in a real scene window: files dragged in from another program are accepted
// whatever the handlers say, and reach OnDroped.
class DropTargetTest : public DropSceneTest<TkxDropTarget> {
protected:
  void SetUp() override {
    RegisterLibraryClasses();
    MakeDropScene(300, 200);
    Target->Position()->SetPoint(PointOf(50, 40));
  }
  // Shows the window where the real drags drop on it (callers hold the display's pointer lock).
  void ShowForDrags() {
    Form->SetBounds(300, 200, 300, 200);
    Form->Show();
    ASSERT_TRUE(kx_test::PumpUntil([this] {
      GdkWindow* w = kx_test::WindowOf(*Scene);
      return w && gdk_window_is_viewable(w);
    }));
  }
  // Drags File from another program to the target's centre and lets go; true once Done holds.
  bool DragToTarget(const std::string& File, const std::function<bool()>& Done) {
    const TkxRect r = Target->GetAbsoluteRect();
    gint ox = 0, oy = 0;
    gdk_window_get_origin(kx_test::WindowOf(*Scene), &ox, &oy);
    return DragFileTo(
        KX_DRAG_SOURCE, File, {ox + int((r.Left + r.Right) / 2), oy + int((r.Top + r.Bottom) / 2)},
        [this] { gdk_window_raise(kx_test::WindowOf(*Form)); }, Done);
  }
};

TEST_F(DropTargetTest, AcceptsEveryDragAndReportsTheDrop) {
  EXPECT_FLOAT_EQ(Target->Width(), 120);
  EXPECT_TRUE(Target->DragDisableHighlight());
  Target->OnDragOver = [](TObject*, const TkxDragObject&, const TkxPoint&, bool& Accept) { Accept = false; };
  std::vector<std::u16string> dropped;
  TObject* sender = nullptr;
  Target->OnDroped = [&](TObject* Sender, const TkxDragObject& Data, const TkxPoint&) {
    sender = Sender;
    dropped = Data.Files;
  };
  TDroppedFiles files;
  files.Files = FilesFromUriList("file:///tmp/one.png\r\n");
  bool accept = false;
  Scene->DragOver(&files, 100, 100, TDragState::dsDragEnter, accept);
  Scene->DragOver(&files, 101, 100, TDragState::dsDragMove, accept);
  EXPECT_TRUE(accept);
  Scene->DragDrop(&files, 101, 100);
  EXPECT_EQ(sender, Target);
  EXPECT_EQ(dropped, files.Files);
}

// A file dragged from another program, as from a file manager, with the real pointer.
TEST_F(DropTargetTest, AFileDraggedFromAnotherProgramReachesOnDroped) {
  KX_SKIP_UNLESS_OWN_DISPLAY();
  kx_test::DisplayLock pointer("pointer");
  TempFolder dir;
  const std::string file = dir.File("dropped.txt");
  ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
  std::vector<std::u16string> dropped;
  Target->OnDroped = [&](TObject*, const TkxDragObject& Data, const TkxPoint&) { dropped = Data.Files; };
  ASSERT_NO_FATAL_FAILURE(ShowForDrags());
  EXPECT_TRUE(DragToTarget(file, [&] { return !dropped.empty(); }));
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], Utf8ToUtf16(file));
}

// A drop handler that waits as a message box does (a nested main loop) must not keep the other
// program's drag waiting: its drag has ended before the handler returns.
TEST_F(DropTargetTest, AFileDraggedFromAnotherProgramEndsItsDragBeforeTheHandlerRuns) {
  KX_SKIP_UNLESS_OWN_DISPLAY();
  kx_test::DisplayLock pointer("pointer");
  TempFolder dir;
  const std::string file = dir.File("dropped.txt");
  ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
  bool dropped = false, sourceEndedMeanwhile = false;
  Target->OnDroped = [&](TObject*, const TkxDragObject&, const TkxPoint&) {
    dropped = true;
    const TChild* source = RunningDragSource();
    sourceEndedMeanwhile = source && kx_test::PumpUntil([source] { return source->Ended(); });
  };
  ASSERT_NO_FATAL_FAILURE(ShowForDrags());
  EXPECT_TRUE(DragToTarget(file, [&] { return dropped; }));
  EXPECT_TRUE(sourceEndedMeanwhile) << "the other program's drag waited for the handler";
}

TEST(ExtendedControlsRegistration, CategoriesNameTheirClasses) {
  RegisterLibraryClasses();
  auto in = [](const char* Category, const char* Class) {
    for (const TClassCategoryEntry& e : ClassCategories())
      if (e.Category == Category && e.Class->Name() == Class) return true;
    return false;
  };
  EXPECT_TRUE(in("Ext. Controls", "TkxIPhoneButton"));
  EXPECT_TRUE(in("Ext. Controls", "TkxDropTarget"));
  EXPECT_TRUE(in("Math", "TkxPlotGrid"));
  EXPECT_TRUE(in("HUD", "TkxHudHorzImageListBox"));
  EXPECT_TRUE(in("Items", "TkxImageListBoxItem"));
  EXPECT_TRUE(in("Compound", "TkxCompoundPopupBox"));
  EXPECT_NE(GetClass("TkxDockBar"), nullptr) << "registered for streaming, in no category";
  for (const TClassCategoryEntry& e : ClassCategories()) EXPECT_NE(e.Class->Name(), "TkxDockBar") << e.Category;
}

}  // namespace
}  // namespace kx::test
