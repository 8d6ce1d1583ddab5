// The small controls, the number box and the blurred shapes survive a write and a read of their
// component text: what was set comes back, what was left at its creation value is not written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kx_controls_fixture.h"

namespace kx::test {
namespace {

// Writes a component to text, reads a second one from that text and compares the two. TextOf and
// ReadText are the two directions, each going through a memory stream. A table pairs a function
// that builds an object with one that checks the copy, and the loop at the end runs every pair the
// same way. Besides the pair's own checks, the copy is written again and must give the same text.
std::string TextOf(TkxObject* O) {
  TMemoryStream s;
  WriteObjectTree(O, s);
  return std::string(s.Bytes().begin(), s.Bytes().end());
}

TkxObject* ReadText(TComponent* Owner, const std::string& Text) {
  TMemoryStream s;
  s.Write(Text.data(), Text.size());
  // Writing leaves the position at the end, so without going back to the start the reader would
  // find nothing.
  s.SetPosition(0);
  return ReadObjectTree(Owner, s);
}

// One round trip: make builds the original under the given owner, and check gets the copy that was
// read, never the original.
struct StreamCase {
  const char* name;
  std::function<TkxObject*(TComponent*)> make;
  std::function<void(TkxObject*)> check;
};

using SmallControlsStreamTest = GtkControlsTest;

TEST_F(SmallControlsStreamTest, SmallControlsComeBackFromTheirText) {
  // The path button's two functions capture this by reference, so it has to live until the loop is
  // done.
  TkxPathData triangle;
  triangle.SetData("M 0 0 L 10 0 L 5 8 Z");
  const StreamCase cases[] = {
      {"fresh splitter", [](TComponent* O) { return Create<TkxSplitter>(O); },
       [](TkxObject* O) {
         auto* s = dynamic_cast<TkxSplitter*>(O);
         // Nothing was set on this one, so these are the creation values, which a read has to
         // leave in place.
         EXPECT_EQ(s->Align(), TkxAlign::kaLeft);
         EXPECT_EQ(s->Width(), 5);
         EXPECT_EQ(s->MinSize(), 30);
       }},
      {"splitter", [](TComponent* O) {
         auto* s = Create<TkxSplitter>(O);
         s->SetAlign(TkxAlign::kaNone);
         s->SetWidth(50);
         s->SetMinSize(12);
         return s;
       },
       [](TkxObject* O) {
         auto* s = dynamic_cast<TkxSplitter*>(O);
         EXPECT_EQ(s->Align(), TkxAlign::kaNone);
         EXPECT_EQ(s->Width(), 50);
         EXPECT_EQ(s->MinSize(), 12);
       }},
      {"status bar", [](TComponent* O) {
         auto* s = Create<TkxStatusBar>(O);
         s->SetAlign(TkxAlign::kaNone);
         s->SetShowSizeGrip(false);
         return s;
       },
       [](TkxObject* O) {
         auto* s = dynamic_cast<TkxStatusBar*>(O);
         EXPECT_EQ(s->Align(), TkxAlign::kaNone);
         EXPECT_FALSE(s->ShowSizeGrip());
         // The height was not set by the maker, so it has to come from creation.
         EXPECT_EQ(s->Height(), 22);
       }},
      {"angle button", [](TComponent* O) {
         auto* a = Create<TkxAngleButton>(O);
         a->SetFrequency(15);
         // The frequency is set first, so 44 snaps to the nearest multiple of 15: 44 / 15 is about
         // 2.93, which rounds to 3 and gives 45.
         a->SetValue(44);
         a->SetTracking(false);
         a->SetShowValue(true);
         return a;
       },
       [](TkxObject* O) {
         auto* a = dynamic_cast<TkxAngleButton*>(O);
         EXPECT_EQ(a->Value(), 45);
         EXPECT_EQ(a->Frequency(), 15);
         EXPECT_FALSE(a->Tracking());
         EXPECT_TRUE(a->ShowValue());
         EXPECT_EQ(a->Width(), 30);
       }},
      {"number box", [](TComponent* O) {
         auto* n = Create<TkxNumberBox>(O);
         n->SetMin(-5);
         n->SetMax(50);
         n->SetValueType(TkxValueType::kxValueFloat);
         // The value comes after the range and the float type, so that 12.5 is set under the
         // limits and the type it is meant for.
         n->SetValue(12.5f);
         n->SetHorzIncrement(0.5f);
         return n;
       },
       [](TkxObject* O) {
         auto* n = dynamic_cast<TkxNumberBox*>(O);
         EXPECT_EQ(n->Value(), 12.5f) << "read after its range, so not clamped to the default Max";
         EXPECT_EQ(n->Max(), 50);
         EXPECT_EQ(n->Min(), -5);
         EXPECT_EQ(n->HorzIncrement(), 0.5f);
         EXPECT_EQ(n->Text(), u"12.5");
       }},
      {"radio button", [](TComponent* O) {
         auto* r = Create<TkxRadioButton>(O);
         r->SetGroupName("sizes");
         r->SetIsChecked(true);
         return r;
       },
       [](TkxObject* O) {
         auto* r = dynamic_cast<TkxRadioButton*>(O);
         EXPECT_TRUE(r->IsChecked());
         EXPECT_EQ(r->GroupName(), "sizes");
         EXPECT_EQ(r->Width(), 120);
       }},
      {"close button", [](TComponent* O) {
         auto* c = Create<TkxCloseButton>(O);
         c->SetCloseForm(false);
         return c;
       },
       [](TkxObject* O) { EXPECT_FALSE(dynamic_cast<TkxCloseButton*>(O)->CloseForm()); }},
      {"path button", [&](TComponent* O) {
         auto* p = Create<TkxToolPathButton>(O);
         p->SetPath(&triangle);
         p->SetPathStrokeThickness(2);
         p->PathFill()->SetSolidColor(0xFF123456u);
         return p;
       },
       [&](TkxObject* O) {
         auto* p = dynamic_cast<TkxToolPathButton*>(O);
         // Only the number of points is compared here; the comparison of the two texts in the loop
         // covers what the path writes about them.
         EXPECT_EQ(p->Path()->Count(), triangle.Count());
         EXPECT_EQ(p->PathStrokeThickness(), 2);
         EXPECT_EQ(p->PathFill()->SolidColor(), 0xFF123456u);
         EXPECT_EQ(p->PathLayout(), TkxButtonLayout::kxGlyphTop);
       }},
      {"busy indicator", [](TComponent* O) {
         auto* a = Create<TkxAniIndicator>(O);
         a->SetStyle(TkxAniIndicatorStyle::kxAniIndicatorCircle);
         return a;
       },
       [](TkxObject* O) {
         auto* a = dynamic_cast<TkxAniIndicator*>(O);
         EXPECT_EQ(a->Style(), TkxAniIndicatorStyle::kxAniIndicatorCircle);
         // If the layer were written as a child as well, the copy would hold two: its own and the
         // one read.
         EXPECT_EQ(a->ChildCount(), 1) << "the inner layer is made, not read";
       }},
      {"blurred rectangle", [](TComponent* O) {
         auto* b = Create<TkxBlurRectangle>(O);
         b->SetSoftness(0.5f);
         return b;
       },
       [](TkxObject* O) {
         auto* b = dynamic_cast<TkxBlurRectangle*>(O);
         EXPECT_EQ(b->Softness(), 0.5f);
         // No stroke is the creation value here. The next case sets a solid one, which shows that
         // reading does not force it back to none.
         EXPECT_EQ(b->Stroke()->Style(), TkxBrushStyle::kxBrushNone);
       }},
      {"stroked blurred round rect", [](TComponent* O) {
         auto* b = Create<TkxBlurRoundRect>(O);
         b->Stroke()->SetStyle(TkxBrushStyle::kxBrushSolid);
         return b;
       },
       [](TkxObject* O) {
         auto* b = dynamic_cast<TkxBlurRoundRect*>(O);
         // The softness was left alone, so 0.3 is the creation value.
         EXPECT_EQ(b->Softness(), 0.3f);
         EXPECT_EQ(b->Stroke()->Style(), TkxBrushStyle::kxBrushSolid);
       }},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    TkxObject* original = c.make(scene);
    const std::string text = TextOf(original);
    TkxObject* copy = ReadText(scene, text);
    // The text is printed on failure, and the assertion stops the test before check uses the null
    // pointer.
    ASSERT_NE(copy, nullptr) << text;
    c.check(copy);
    // Writing the copy again catches differences in written properties that check does not look
    // at.
    EXPECT_EQ(TextOf(copy), text);
    copy->Free();
    original->Free();
  }
}

}  // namespace
}  // namespace kx::test
