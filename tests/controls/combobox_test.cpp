// Combo boxes and string lists: opening and closing the list, picking by click and keys, the
// events they fire, the rebuilds from strings, streaming and the copy of the selected item that
// the box paints.
#include <gtest/gtest.h>

#include <glib.h>

#include <stdexcept>
#include <string>

#include "kx_class_builder.h"
#include "kx_controls_fixture.h"
#include "kx_layouts.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// Throws while painting, standing for an item content whose drawing fails.
class TThrowingShape : public TkxRectangle {
  KX_CLASS(TThrowingShape, TkxRectangle)
  void Paint() override { throw std::runtime_error("cannot paint"); }
};
KX_IMPLEMENT_CLASS(TThrowingShape) {}

class ComboBoxTest : public GtkControlsTest {
protected:
  // A closed list releases its form to the idle loop: it goes within the test that opened it.
  void TearDown() override {
    // FALSE makes each iteration return at once, so the loop runs what is pending and stops when
    // nothing was dispatched. It has to come before the base tear-down, or the release could run
    // after the fixture is gone.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    GtkControlsTest::TearDown();
  }
  // A combo box inside a plain root, so that its popup has a parent in the scene.
  TkxComboBox* Combo(int Items, float ItemHeight = 19) {
    // Each call replaces root, so a test that calls this in a loop gets a separate tree for each
    // case.
    root = MakeRoot<TkxLayout>(300, 300);
    auto* c = Make<TkxComboBox>(root);
    c->SetBounds(10, 10, 100, 23);
    for (int i = 0; i < Items; ++i) {
      // The box is the parent given here, not its list; the box hands the items on.
      auto* item = Make<TkxListBoxItem>(c);
      item->SetHeight(ItemHeight);
    }
    return c;
  }
  // Null until Combo runs; a test that builds its box without Combo sets it before use.
  TkxLayout* root = nullptr;
};

TEST_F(ComboBoxTest, BuildsItsPopupAndListAroundItself) {
  auto* c = Combo(3);
  ASSERT_NE(c->Popup(), nullptr);
  ASSERT_NE(c->ListBox(), nullptr);
  EXPECT_EQ(c->Popup()->Parent(), root) << "the popup stands beside the box";
  EXPECT_EQ(c->ListBox()->Parent(), c->Popup());
  EXPECT_EQ(c->ListBox()->Count(), 3) << "items go to the list";
  EXPECT_EQ(c->ListBox()->ComboBox(), c);
  EXPECT_FALSE(c->ListBox()->HideSelectionUnfocused());
  auto* other = Make<TkxLayout>(root);
  c->SetParent(other);
  EXPECT_EQ(c->Popup()->Parent(), other) << "and follows it to a new parent";
}

// A row takes the list's item height or, when that is 0, the box's height less 4, and the popup is
// DropDownCount rows high. The third case gives 3 * (30 - 4) = 78. The box holds two items in each
// case, so the height follows the count that was set, not the number of items.
TEST_F(ComboBoxTest, OpenListHeightFollowsDropDownCount) {
  struct {
    int count;
    float itemHeight, boxHeight, expected;
  } const cases[] = {
      {8, 0, 23, 152},  // no item height: the box's height less 4 per row
      {8, 20, 23, 160},
      {3, 0, 30, 78},
  };
  for (const auto& k : cases) {
    auto* c = Combo(2);
    c->SetHeight(k.boxHeight);
    c->SetDropDownCount(k.count);
    c->ListBox()->SetItemHeight(k.itemHeight);
    c->DropDown();
    ASSERT_TRUE(c->Popup()->IsOpen());
    EXPECT_EQ(c->Popup()->Height(), k.expected);
    EXPECT_EQ(c->Popup()->Width(), 100);
    // The same call closes an open list, so nothing stays open when the next case builds its box.
    c->DropDown();
    EXPECT_FALSE(c->Popup()->IsOpen());
  }
}

// The second call sets the index that is already there and still counts. A handler that cares
// about a real difference has to compare the index itself.
TEST_F(ComboBoxTest, SettingTheIndexAlwaysFiresOnChange) {
  auto* c = Combo(3);
  int changes = 0;
  c->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, c);
    ++changes;
  };
  c->SetItemIndex(1);
  c->SetItemIndex(1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(c->ItemIndex(), 1);
}

// Rows are 19 high, so y = 43 falls in the third row (38 to 57) and picks index 2. The last row
// ends at 57, so y = 77 hits no item and index 0 stays, without an event.
TEST_F(ComboBoxTest, ClicksInTheOpenListPickOrOnlyClose) {
  struct {
    const char* name;
    float x, y;  // in the list, relative to its top-left corner
    int index, changes;
  } const cases[] = {
      {"on the third item", 20, 19 * 2 + 5, 2, 1},
      {"below the last item", 20, 19 * 3 + 20, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto* c = Combo(3);
    // Set before the handler is attached, because setting the index fires OnChange and would add
    // to the count.
    c->SetItemIndex(0);
    int changes = 0;
    c->OnChange = [&](TObject*) { ++changes; };
    c->MouseDown(TMouseButton::mbLeft, {}, 5, 5);
    ASSERT_TRUE(c->Popup()->IsOpen());
    TkxComboListBox* list = c->ListBox();
    list->MouseDown(TMouseButton::mbLeft, {}, k.x, k.y);
    list->MouseUp(TMouseButton::mbLeft, {}, k.x, k.y);
    EXPECT_FALSE(c->Popup()->IsOpen());
    EXPECT_EQ(c->ItemIndex(), k.index);
    EXPECT_EQ(changes, k.changes);
  }
}

TEST_F(ComboBoxTest, PressingTheBoxOfAnOpenListClosesItAndKeepsTheSelection) {
  auto* c = Combo(3);
  c->SetItemIndex(2);
  c->MouseDown(TMouseButton::mbLeft, {}, 5, 5);
  ASSERT_TRUE(c->Popup()->IsOpen());
  // The same press that opened the list has to close it here, not open it again.
  c->MouseDown(TMouseButton::mbLeft, {}, 5, 5);
  EXPECT_FALSE(c->Popup()->IsOpen());
  EXPECT_EQ(c->ItemIndex(), 2);
}

// Two Down presses take the index from 0 to 2. Unlike a click or SetItemIndex they raise no event,
// so a handler does not hear of these moves.
TEST_F(ComboBoxTest, KeysInTheOpenListMoveTheSelectionWithoutOnChange) {
  auto* c = Combo(4);
  c->SetItemIndex(0);
  int changes = 0;
  c->OnChange = [&](TObject*) { ++changes; };
  c->DropDown();
  ASSERT_TRUE(c->Popup()->IsOpen());
  std::uint16_t key = VK_DOWN;
  char16_t ch = 0;
  c->ListBox()->KeyDown(key, ch, {});
  // Set again so that the second press does not depend on what the first call left in the
  // variable.
  key = VK_DOWN;
  c->ListBox()->KeyDown(key, ch, {});
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(changes, 0);
  c->DropDown();
}

TEST_F(ComboBoxTest, ItemsStreamAsChildrenOfTheBox) {
  auto* c = Combo(3);
  c->SetItemIndex(1);
  c->SetDropDownCount(5);
  TMemoryStream s;
  WriteObjectTree(c, s);
  const std::string text(s.Bytes().begin(), s.Bytes().end());
  // Writing leaves the position at the end, so reading needs it back at the start.
  s.SetPosition(0);
  auto* read = dynamic_cast<TkxComboBox*>(ReadObjectTree(scene, s));
  ASSERT_NE(read, nullptr) << text;
  // The popup takes its parent from the box, so the box needs one before the last check.
  read->SetParent(root);
  EXPECT_EQ(read->ListBox()->Count(), 3) << text;
  EXPECT_EQ(read->ItemIndex(), 1);
  EXPECT_EQ(read->DropDownCount(), 5);
  EXPECT_EQ(read->Popup()->Parent(), root);
}

// The box paints a copy of the selected item into its content part; the item gets back its
// size and its own opacity afterwards, also when painting the copy throws.
TEST_F(ComboBoxTest, SelectedItemPainterPutsTheItemBack) {
  RegisterClasses<TThrowingShape>();
  auto* look = Make<TkxLayout>();
  look->SetResourceName("testcombo");
  auto* content = Part<TkxContent>(look, "content");
  content->SetAlign(TkxAlign::kaClient);
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "painting throws" : "painting succeeds");
    auto* c = Combo(2, 30);
    // With a box at full opacity, a box opacity left behind on the item could go unnoticed in the
    // last check.
    c->SetOpacity(0.5f);
    c->SetResource("testcombo");
    c->SetItemIndex(1);
    TkxListBoxItem* item = c->ListBox()->Selected();
    ASSERT_NE(item, nullptr);
    // 80 by 30 differs in both directions from the 100 by 23 area painted below, so a size left
    // over from painting shows up in either check.
    item->SetWidth(80);
    item->SetHeight(30);
    auto* fill = throws ? Make<TThrowingShape>(item) : Make<TkxRectangle>(item);
    fill->SetAlign(TkxAlign::kaContents);
    fill->Fill()->SetSolidColor(0xFFFF0000u);
    const float before = item->GetAbsoluteOpacity();
    auto* part = c->FindStylePart("content")->AsVisual();
    ASSERT_NE(part, nullptr);
    // The handler is called directly rather than through a scene paint, so the exception comes
    // straight to EXPECT_THROW.
    ASSERT_TRUE(part->OnPaint);
    TkxCanvas* canvas = scene->GetCanvas();
    ASSERT_TRUE(canvas->BeginScene());
    if (throws)
      EXPECT_THROW(part->OnPaint(part, canvas, RectOf(0, 0, 100, 23)), std::runtime_error);
    else
      part->OnPaint(part, canvas, RectOf(0, 0, 100, 23));
    // Reached in both cases, since EXPECT_THROW catches the exception; the canvas scene opened
    // above is thus closed before the next pass.
    canvas->EndScene();
    EXPECT_EQ(item->Width(), 80);
    EXPECT_EQ(item->Height(), 30);
    EXPECT_EQ(item->Parent(), c->ListBox()->Content());
    EXPECT_EQ(item->GetAbsoluteOpacity(), before);
  }
}

TEST_F(ComboBoxTest, BoxShowsTheSelectedItem) {
  auto* look = Make<TkxLayout>();
  look->SetResourceName("testcombo");
  Part<TkxContent>(look, "content")->SetAlign(TkxAlign::kaClient);
  auto* c = Combo(2, 23);
  c->SetResource("testcombo");
  for (int i = 0; i < 2; ++i) {
    auto* fill = Make<TkxRectangle>(c->ListBox()->ItemByIndex(i));
    fill->SetAlign(TkxAlign::kaContents);
    // Without an outline the sampled pixel can come from the fill alone.
    fill->Stroke()->SetStyle(TkxBrushStyle::kxBrushNone);
    fill->Fill()->SetSolidColor(i == 0 ? 0xFFFF0000u : 0xFF0000FFu);
  }
  c->SetItemIndex(1);
  scene->PaintAll();
  // The box covers x 10 to 110 and y 10 to 33, so (60, 21) is about its middle. Blue is item 1;
  // red would mean that item 0 was painted.
  EXPECT_EQ(scene->PixelAt(60, 21), 0xFF0000FFu);
  c->SetItemIndex(-1);
  scene->PaintAll();
  EXPECT_EQ(scene->PixelAt(60, 21), 0u) << "no selection shows an empty box";
}

// Index 5 does not exist among three strings, so the selection moves to the last one, index 2. The
// handler is attached after SetItemIndex, so the count covers the rebuild alone.
TEST_F(ComboBoxTest, StringComboKeepsItsIndexThroughAShorterListSilently) {
  root = MakeRoot<TkxLayout>(300, 300);
  auto* c = Make<TkxStringComboBox>(root);
  for (const char16_t* s : {u"a", u"b", u"c", u"d", u"e", u"f"}) c->Items()->Add(s);
  ASSERT_EQ(c->ListBox()->Count(), 6);
  c->SetItemIndex(5);
  int changes = 0;
  c->OnChange = [&](TObject*) { ++changes; };
  TkxWideStringList three;
  for (const char16_t* s : {u"x", u"y", u"z"}) three.Add(s);
  c->SetItems(&three);
  EXPECT_EQ(c->ListBox()->Count(), 3);
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(changes, 0);
  // Each item shows its string through a text control of the combo's text style.
  auto* text = dynamic_cast<TkxTextControl*>(c->ListBox()->ItemByIndex(0)->ChildAt(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), u"x");
  EXPECT_EQ(text->Resource(), "comboboxtextstyle");
  // Items built from strings are not stored, as the strings can build them again.
  EXPECT_FALSE(c->ListBox()->ItemByIndex(0)->Stored());
}

TEST_F(ComboBoxTest, StringListRebuildsFromItsStringsOnly) {
  auto* l = Place<TkxStringListBox>(0, 0, 100, 100);
  EXPECT_EQ(l->ItemHeight(), 19);
  l->Items()->Add(u"one");
  l->Items()->Add(u"two");
  ASSERT_EQ(l->Count(), 2);
  Make<TkxListBoxItem>(l);
  EXPECT_EQ(l->Count(), 3);
  // Changing the alignment forces a rebuild, which drops the extra item because no string stands
  // behind it.
  l->SetTextAlign(TkxTextAlign::kxTextAlignNear);
  EXPECT_EQ(l->Count(), 2) << "an item added by other means goes at the next rebuild";
  auto* text = dynamic_cast<TkxTextControl*>(l->ItemByIndex(1)->ChildAt(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), u"two");
  EXPECT_EQ(text->TextAlign(), TkxTextAlign::kxTextAlignNear);
  EXPECT_EQ(text->Resource(), "listboxtextstyle");
  // While updating nothing is rebuilt; the end of the update rebuilds once.
  l->BeginUpdate();
  l->Items()->Add(u"three");
  EXPECT_EQ(l->Count(), 2);
  l->EndUpdate();
  EXPECT_EQ(l->Count(), 3);
}

// The stream carries the strings and the alignment, not the built items. Count therefore stays 0
// after reading, and the items appear once the list is in a scene and has its style.
TEST_F(ComboBoxTest, StringListReadFromAStreamRebuildsWhenStyled) {
  auto* l = Place<TkxStringListBox>(0, 0, 100, 100);
  l->Items()->Add(u"one");
  l->Items()->Add(u"two");
  l->SetTextAlign(TkxTextAlign::kxTextAlignFar);
  TMemoryStream s;
  WriteObjectTree(l, s);
  s.SetPosition(0);
  auto* read = dynamic_cast<TkxStringListBox*>(ReadObjectTree(scene, s));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 0) << "nothing is built while loading";
  EXPECT_EQ(read->Items()->Count(), 2);
  EXPECT_EQ(read->TextAlign(), TkxTextAlign::kxTextAlignFar);
  auto* look = Make<TkxLayout>();
  // An empty layout under this name is enough, as the rebuild needs a style to be applied but no
  // parts in it.
  look->SetResourceName("listboxstyle");
  scene->AddObject(read);
  read->SetResource("listboxstyle");
  EXPECT_EQ(read->Count(), 2);
}

class StyledComboBoxTest : public StyledTest {};

// The HUD boxes and their lists take the dark styles: the HUD list's scroll bar is a HUD one.
TEST_F(StyledComboBoxTest, HudListsUseTheirOwnStyles) {
  struct {
    TkxComboBox* box;
    bool hud;
  } const cases[] = {
      {Make<TkxComboBox>(), false},
      {Make<TkxHudComboBox>(), true},
      {Make<TkxStringComboBox>(), false},
      {Make<TkxHudStringComboBox>(), true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.box->ClassName());
    scene->AddObject(k.box);
    k.box->ApplyStyle();
    auto* back = dynamic_cast<TkxRectangle*>(k.box->FindStylePart("background"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fill()->SolidColor(), k.hud ? 0x60000000u : 0xFF505050u);
    TkxComboListBox* list = k.box->ListBox();
    // The list is never opened here; setting its own resource name again gets its style in place
    // before the scroll bar is looked up.
    list->SetResource(list->Resource());
    TkxObject* bar = list->FindStylePart("vscrollbar");
    ASSERT_NE(bar, nullptr);
    // The cast gives null for a plain scroll bar, so this also fails when a plain list gets a HUD
    // bar.
    EXPECT_EQ(dynamic_cast<TkxHudScrollBar*>(bar) != nullptr, k.hud);
  }
}

}  // namespace
}  // namespace kx::test
