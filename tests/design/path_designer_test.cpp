// The path designer read from its form data: the preview following what is typed, Paste, and
// the two editors built on it (path data and lists of lines) with OK and Cancel.
#include <gtest/gtest.h>

#include <functional>

#include "kx_bitmap.h"
#include "kx_clipboard.h"
#include "kx_clipboard_owner.h"
#include "kx_counting_designer.h"
#include "kx_design_startup.h"
#include "kx_display_lock.h"
#include "kx_dsgn_path.h"
#include "kx_popup_box.h"
#include "kx_property_editors.h"
#include "kx_rtti.h"
#include "kx_temp_folder.h"
#include "kx_value.h"

namespace {

using kx::TkxPathDataDesigner;

// The designer that a modal editor has just opened.
TkxPathDataDesigner* OpenDesigner() {
  for (kx::TCustomForm* f : kx::Application().Forms())
    if (auto* d = dynamic_cast<TkxPathDataDesigner*>(f); d && d->Modal()) return d;
  return nullptr;
}

// Runs Action on the designer once the modal editor has it on screen.
void WhenOpen(std::function<void(TkxPathDataDesigner&)> Action) {
  kx::Application().QueueIdle([Action] {
    TkxPathDataDesigner* d = OpenDesigner();
    ASSERT_NE(d, nullptr);
    Action(*d);
  });
}

// True when every channel of A and B differs by at most Tolerance.
bool Near(kx::TkxColor A, kx::TkxColor B, int Tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF);
    if (d > Tolerance || d < -Tolerance) return false;
  }
  return true;
}

// The text form the path data writes for Text.
std::string PathText(const char* Text) {
  kx::TkxPathData p;
  p.SetData(Text);
  return p.GetData();
}

// Types Text at the memo's caret, as keys would.
void Type(kx::TkxMemo* Memo, const std::u16string& Text) {
  Memo->InsertText(Memo->Caret(), Text, {.Select = false, .Record = true});
}

class PathDesigner : public kx_test::GtkTest {
protected:
  void SetUp() override { kx::test::StartDesignWindows(); }
};

TEST_F(PathDesigner, ReadsItsFormData) {
  kx::TOwnedPtr<TkxPathDataDesigner> d = kx::CreateUnique<TkxPathDataDesigner>();
  EXPECT_EQ(d->Caption(), u"Path Designer");
  EXPECT_EQ(d->Width(), 682);
  EXPECT_EQ(d->Height(), 493);
  ASSERT_NE(d->PathData, nullptr);
  EXPECT_TRUE(d->PathData->WordWrap());
  EXPECT_EQ(d->PathData->ScrollBars(), kx::TScrollStyle::ssVertical);
  EXPECT_EQ(d->labelMemo->Text(), u"Type path Data (like SVG or XAML):");
  EXPECT_TRUE(d->previewLayout->Visible());
  EXPECT_EQ(d->previewPath->Data()->Count(), 0u);
}

// Keys typed into the shown window reach the memo, and the preview draws the closed diagonal.
TEST_F(PathDesigner, PreviewFollowsTypedKeys) {
  kx::TOwnedPtr<TkxPathDataDesigner> d = kx::CreateUnique<TkxPathDataDesigner>();
  d->Show();
  ASSERT_TRUE(kx_test::PumpUntil([&] { return d->kxScene1->Width() > 0 && kx_test::WindowOf(*d->kxScene1); }));
  d->PathData->SetFocus();
  for (char c : std::string("M 0,0 L 10,10 Z")) kx_test::SendKey(GDK_KEY_PRESS, *d, gdk_unicode_to_keyval(c));
  EXPECT_EQ(d->PathData->Text(), u"M 0,0 L 10,10 Z");
  EXPECT_EQ(d->previewPath->Data()->GetData(), PathText("M0,0 L10,10 Z"));
  ASSERT_EQ(d->previewPath->Data()->Count(), 3u);

  // Painted alone onto white: the stroke runs corner to corner, the other corners stay white.
  const float w = d->previewPath->Width(), h = d->previewPath->Height();
  kx::TkxBitmap b;
  b.SetSize(int(w), int(h));
  b.Clear(0xFFFFFFFF);
  d->previewPath->PaintTo(b.Canvas(), kx::RectOf(0, 0, w, h));
  const auto at = [&](float X, float Y) { return b.Scanline(int(Y))[int(X)]; };
  EXPECT_TRUE(Near(at(w / 2, h / 2), 0xFF000000, 100)) << std::hex << at(w / 2, h / 2);
  EXPECT_EQ(at(w - 3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(at(2, h - 3), 0xFFFFFFFFu);

  // A half-typed command parses as far as it goes and raises nothing.
  Type(d->PathData, u" L 5,");
  EXPECT_NO_THROW(kx_test::Flush());
}

TEST_F(PathDesigner, PasteTakesTheClipboardText) {
  kx_test::DisplayLock clipboard("clipboard");
  kx::SetClipboardText(u"M 1,2 L 3,4");
  kx::TOwnedPtr<TkxPathDataDesigner> d = kx::CreateUnique<TkxPathDataDesigner>();
  Type(d->PathData, u"old");
  d->Button1->Click();
  EXPECT_EQ(d->PathData->Text(), u"M 1,2 L 3,4");
  EXPECT_EQ(d->previewPath->Data()->GetData(), PathText("M1,2 L3,4"));
}

// Another program's offer that holds no text the memo can take, a picture or text that is not
// UTF-8, leaves the memo and the preview as they were.
TEST_F(PathDesigner, PasteWithoutTextChangesNothing) {
  kx_test::DisplayLock clipboard("clipboard");
  kx::test::TempFolder folder;
  ASSERT_TRUE(kx::test::WriteRgbaPng(folder.File("picture.png"), 1, 1, {255, 0, 0, 255}));
  folder.Write("latin1.txt", "M 1,2 L 3,\xE9 \xFF\xFE");
  struct Case {
    const char* Mime;
    const char* File;
  };
  const Case offers[] = {
      {"image/png", "picture.png"},
      {"UTF8_STRING", "latin1.txt"},
      {"text/plain;charset=utf-8", "latin1.txt"},
  };
  kx::TOwnedPtr<TkxPathDataDesigner> d = kx::CreateUnique<TkxPathDataDesigner>();
  Type(d->PathData, u"M 0,0 L 10,10 Z");
  const std::string preview = d->previewPath->Data()->GetData();
  for (const Case& c : offers) {
    SCOPED_TRACE(c.Mime);
    kx::test::TClipboardOwner owner(KX_CLIPBOARD_SOURCE, c.Mime, folder.File(c.File));
    ASSERT_TRUE(owner.Ready());
    d->Button1->Click();
    EXPECT_EQ(d->PathData->Text(), u"M 0,0 L 10,10 Z");
    EXPECT_EQ(d->previewPath->Data()->GetData(), preview);
  }
}

// OK stores the edited text into the path and repaints its owner; Cancel leaves the path as it
// was, whatever the preview showed.
TEST_F(PathDesigner, EditPathDataStoresOnlyOnOk) {
  struct Case {
    const char* Button;
    bool Stored;
  };
  for (const Case& c : {Case{"Button2", true}, Case{"Button3", false}}) {
    SCOPED_TRACE(c.Button);
    kx::TkxPathData path;
    path.SetData("M 0,0 L 5,5");
    std::u16string shown;
    std::string preview;
    WhenOpen([&](TkxPathDataDesigner& d) {
      shown = d.PathData->Text();
      d.PathData->SelectAll();
      d.PathData->DeleteSelection();
      Type(d.PathData, u"M 0,0 L 10,10 Z");
      preview = d.previewPath->Data()->GetData();
      static_cast<kx::TkxButton*>(d.FindComponent(c.Button))->Click();
    });
    EXPECT_EQ(kx::EditPathData(path, nullptr), c.Stored);
    EXPECT_EQ(kx::Utf16ToUtf8(shown), PathText("M0,0 L5,5"));
    EXPECT_EQ(preview, PathText("M0,0 L10,10 Z"));
    EXPECT_EQ(path.GetData(), PathText(c.Stored ? "M0,0 L10,10 Z" : "M0,0 L5,5"));
  }
}

// As a list editor the designer shows the list's lines without the preview, under its own
// prompt, and writes the lines back on OK only.
TEST_F(PathDesigner, EditsListsWithoutPreview) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    kx::TkxWideStringList list;
    list.Add(u"first");
    list.Add(u"second");
    bool wrap = true, preview = true;
    std::u16string prompt, text;
    std::size_t previewPoints = 1;
    WhenOpen([&](TkxPathDataDesigner& d) {
      wrap = d.PathData->WordWrap();
      preview = d.previewLayout->Visible();
      prompt = d.labelMemo->Text();
      d.PathData->SetCaret(d.PathData->IndexToCaret(int(d.PathData->Text().size())));
      Type(d.PathData, u"\r\nM 1,1 L 2,2");
      text = d.PathData->Text();
      previewPoints = d.previewPath->Data()->Count();
      (ok ? d.Button2 : d.Button3)->Click();
    });
    EXPECT_EQ(kx::EditWideStrings(list, nullptr), ok);
    EXPECT_FALSE(wrap);
    EXPECT_FALSE(preview);
    EXPECT_EQ(prompt, u"Type items:");
    EXPECT_EQ(text, u"first\r\nsecond\r\nM 1,1 L 2,2");
    EXPECT_EQ(previewPoints, 0u);
    ASSERT_EQ(list.Count(), ok ? 3 : 2);
    if (ok) {
      EXPECT_EQ(list[2], u"M 1,1 L 2,2");
    }
  }
}

}  // namespace

namespace {

using kx::test::TCountingDesigner;

// The path data and list property editors open the designer on the property and tell the form
// designer of a change only when OK stored one.
TEST_F(PathDesigner, PropertyEditorsEditThePropertyAndReportOk) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    TCountingDesigner designer;
    kx::TOwnedPtr<kx::TkxPath> path = kx::CreateUnique<kx::TkxPath>();
    path->Data()->SetData("M 0,0 L 5,5");
    WhenOpen([&](TkxPathDataDesigner& d) {
      EXPECT_TRUE(d.previewLayout->Visible());
      d.PathData->SelectAll();
      d.PathData->DeleteSelection();
      Type(d.PathData, u"M 1,1 L 9,9");
      (ok ? d.Button2 : d.Button3)->Click();
    });
    kx::TkxPathDataProperty editor(&designer, {path.get()}, *kx::GetPropInfo(path.get(), "Data"));
    editor.Edit();
    EXPECT_EQ(path->Data()->GetData(), PathText(ok ? "M1,1 L9,9" : "M0,0 L5,5"));
    EXPECT_EQ(designer.ModifiedCount, ok ? 1 : 0);

    kx::TOwnedPtr<kx::TkxPopupBox> box = kx::CreateUnique<kx::TkxPopupBox>();
    box->Items()->Add(u"one");
    WhenOpen([&](TkxPathDataDesigner& d) {
      EXPECT_FALSE(d.previewLayout->Visible());
      d.PathData->SetText(u"one\r\ntwo");
      (ok ? d.Button2 : d.Button3)->Click();
    });
    kx::TkxWideStringsProperty lines(&designer, {box.get()}, *kx::GetPropInfo(box.get(), "Items"));
    lines.Edit();
    EXPECT_EQ(box->Items()->Count(), ok ? 2 : 1);
    EXPECT_EQ(designer.ModifiedCount, ok ? 2 : 0);
  }
}

}  // namespace
