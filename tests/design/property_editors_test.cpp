// The library's property editors: value texts and attribute sets, the font editor both ways
// through the font dialog, the trigger choices, and the colour, gradient and trigger editors
// showing what they raise and going on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../controls/kx_controls_fixture.h"
#include "kx_class_builder.h"
#include "kx_counting_designer.h"
#include "kx_dialog_hook.h"
#include "kx_exceptions.h"
#include "kx_property_editors.h"

namespace kx::test {

// A persistent whose colour text raises while Fail is set.
class TRaisingColor : public TPersistent {
  // Color is the one published property, and its getter and setter both test Fail before touching
  // color_. A refused write therefore leaves the stored text as it was.
  KX_CLASS(TRaisingColor, TPersistent)
  std::string Color() const {
    if (Fail) throw Exception("the colour cannot be read");
    return color_;
  }
  void SetColor(const std::string& Value) {
    if (Fail) throw Exception("the colour cannot be written");
    color_ = Value;
  }
  // Set from the start, so the first read or write raises until a test clears it.
  bool Fail = true;

private:
  std::string color_ = "#FF000000";
};

// Publishing Color by name is what lets GetPropInfo find it and the property editors reach the two
// accessors.
KX_IMPLEMENT_CLASS(TRaisingColor) { b.Property("Color", &TRaisingColor::Color, &TRaisingColor::SetColor); }

namespace {

class PropertyEditorsTest : public kx_test::GtkTest {
protected:
  void SetUp() override { RegisterLibraryClasses(); }
  // Builds an editor of type E for one object, with the property looked up by name. Prop must name
  // a published property of Instance. Each editor made here reports to the fixture's designer, so
  // ModifiedCount adds up over the editors of a test.
  template <typename E> E Editor(TPersistent* Instance, const char* Prop) {
    const TPropInfo* p = GetPropInfo(Instance, Prop);
    EXPECT_NE(p, nullptr) << Prop;
    return E(&designer, {Instance}, *p);
  }
  TCountingDesigner designer;
};

TEST_F(PropertyEditorsTest, ValueTextsAndAttributes) {
  TOwnedPtr<TkxRectangle> rect = CreateUnique<TkxRectangle>();
  TOwnedPtr<TkxText> text = CreateUnique<TkxText>();
  TOwnedPtr<TkxImage> image = CreateUnique<TkxImage>();
  TOwnedPtr<TkxPath> path = CreateUnique<TkxPath>();
  TOwnedPtr<TkxMemo> memo = CreateUnique<TkxMemo>();
  TOwnedPtr<TkxResources> resources = CreateUnique<TkxResources>();
  TOwnedPtr<TkxShadowEffect> shadow = CreateUnique<TkxShadowEffect>();
  TOwnedPtr<TkxGradientAnimation> gradientAni = CreateUnique<TkxGradientAnimation>();
  // These two texts come back in the rows below, where the editors show the property's own value
  // instead of a fixed word such as "(Brush)".
  shadow->SetShadowColor("#80102030");
  shadow->SetTrigger("IsMouseOver=true");

  // Pairs the shown text with the attribute set as a bit mask, so one comparison covers both. 272
  // is 256 + 16, bits 8 and 4; 308 adds 32 and 4 to that; 560 is 512 + 32 + 16; 545 is 512 + 32 +
  // 1. A change to the order of the attribute enumeration would alter these numbers.
  auto row = [](TPropertyEditor&& E) { return std::make_pair(E.GetValue(), E.GetAttributes().Bits()); };
  using R = std::pair<std::string, std::uint64_t>;
  EXPECT_EQ(row(Editor<TkxBrushProperty>(rect.get(), "Fill")), R("(Brush)", 308));
  EXPECT_EQ(row(Editor<TkxBitmapProperty>(image.get(), "Bitmap")), R("(Bitmap)", 272));
  EXPECT_EQ(row(Editor<TkxPathDataProperty>(path.get(), "Data")), R("(PathData)", 272));
  EXPECT_EQ(row(Editor<TkxResourceProperty>(resources.get(), "Resource")), R("(Resource)", 272));
  EXPECT_EQ(row(Editor<TkxWideStringsProperty>(memo.get(), "Lines")), R("(WideStrings)", 272));
  EXPECT_EQ(row(Editor<TkxFontProperty>(text.get(), "Font")), R("(Font)", 308));
  EXPECT_EQ(row(Editor<TkxColorProperty>(shadow.get(), "ShadowColor")), R("#80102030", 560));
  EXPECT_EQ(row(Editor<TkxGradientProperty>(gradientAni.get(), "StartValue")), R("(Gradient)", 272));
  EXPECT_EQ(row(Editor<TkxTriggerProperty>(shadow.get(), "Trigger")), R("IsMouseOver=true", 545));
}

TEST_F(PropertyEditorsTest, TheFontDialogOpensWithTheFontsFamilySizeAndStyle) {
  using S = TkxFontStyle;
  // Underline and strike-out have neither flag, so they open the dialog just as the regular style
  // does.
  const struct {
    S Style;
    bool Bold, Italic;
  } cases[] = {
      {S::kxFontRegular, false, false}, {S::kxFontBold, true, false},       {S::kxFontItalic, false, true},
      {S::kxFontBoldItalic, true, true}, {S::kxFontUnderline, false, false}, {S::kxFontStrikeout, false, false},
  };
  TOwnedPtr<TkxText> text = CreateUnique<TkxText>();
  text->Font()->SetFamily("DejaVu Serif");
  text->Font()->SetSize(14.75f);
  for (const auto& c : cases) {
    text->Font()->SetStyle(c.Style);
    // Requests pile up from one case to the next; clearing them makes the count of one, and index
    // 0, refer to this case's dialog.
    Dialogs.Requests.clear();
    Editor<TkxFontProperty>(text.get(), "Font").Edit();  // no answer: cancelled
    ASSERT_EQ(Dialogs.Requests.size(), 1u);
    const TFontInfo& shown = Dialogs.Requests[0].Font;
    EXPECT_EQ(shown.Name, "DejaVu Serif");
    // The size goes in as a negative height with its fraction dropped: 14.75 gives -14, where
    // rounding would give -15.
    EXPECT_EQ(shown.Height, -14);
    EXPECT_EQ(shown.Bold, c.Bold) << int(c.Style);
    EXPECT_EQ(shown.Italic, c.Italic) << int(c.Style);
  }
  // Cancelled: nothing changed, nobody told.
  EXPECT_EQ(text->Font()->Size(), 14.75f);
  EXPECT_EQ(designer.ModifiedCount, 0);
}

TEST_F(PropertyEditorsTest, AConfirmedFontDialogSetsTheFont) {
  using S = TkxFontStyle;
  auto font = [](int Height, bool Bold, bool Italic, bool Underline = false, bool StrikeOut = false) {
    return TFontInfo{"Liberation Sans", Height, Bold, Italic, Underline, StrikeOut};
  };
  // The sign of the answered height does not matter: -12 and 12 both give size 12.
  const struct {
    TFontInfo Answer;
    float Size;
    S Style;
  } cases[] = {
      {font(-12, false, false), 12, S::kxFontRegular},
      {font(12, true, false), 12, S::kxFontBold},
      {font(-9, false, true), 9, S::kxFontItalic},
      {font(-20, true, true), 20, S::kxFontBoldItalic},
      // Underline or strike-out: the style stays as it was (italic here).
      {font(-12, true, false, true), 12, S::kxFontItalic},
      {font(-12, false, false, false, true), 12, S::kxFontItalic},
  };
  // Fresh objects for each case, since an earlier answer would otherwise replace the italic that
  // the last two rows rely on.
  for (const auto& c : cases) {
    TOwnedPtr<TkxText> text = CreateUnique<TkxText>();
    TOwnedPtr<TkxText> other = CreateUnique<TkxText>();
    // Only the first object is made italic, yet the checks below expect the same style of both.
    text->Font()->SetStyle(S::kxFontItalic);
    const TPropInfo& prop = *GetPropInfo(text.get(), "Font");
    // One property record serves both objects because they are of the same class.
    TkxFontProperty editor(&designer, {text.get(), other.get()}, prop);
    designer.ModifiedCount = 0;
    // The answer has to be in place before Edit, which runs the dialog and returns with the
    // outcome applied.
    Dialogs.AnswerFont(c.Answer);
    editor.Edit();
    for (TkxText* t : {text.get(), other.get()}) {
      EXPECT_EQ(t->Font()->Family(), "Liberation Sans");
      EXPECT_EQ(t->Font()->Size(), c.Size);
      EXPECT_EQ(t->Font()->Style(), c.Style) << c.Answer.Height;
    }
    // One confirmed dialog counts as one modification, however many objects it changed.
    EXPECT_EQ(designer.ModifiedCount, 1);
  }
}

TEST_F(PropertyEditorsTest, TriggerChoicesInOrderAndAnyTextTyped) {
  TOwnedPtr<TkxFloatAnimation> ani = CreateUnique<TkxFloatAnimation>();
  TkxTriggerProperty editor = Editor<TkxTriggerProperty>(ani.get(), "Trigger");
  EXPECT_EQ(editor.GetValues(),
            (std::vector<std::string>{"IsMouseOver=true", "IsMouseOver=false", "IsFocused=true", "IsFocused=false",
                                      "IsVisible=true", "IsVisible=false", "IsDragOver=true", "IsDragOver=false",
                                      "IsOpen=true", "IsOpen=false"}));
  // IsPressed is not among the choices and two conditions are joined here, so the list only
  // suggests values and does not limit them.
  editor.SetValue("IsPressed=true;IsMouseOver=true");
  EXPECT_EQ(ani->Trigger(), "IsPressed=true;IsMouseOver=true");
  EXPECT_EQ(editor.GetValue(), "IsPressed=true;IsMouseOver=true");
  EXPECT_EQ(designer.ModifiedCount, 1);
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(PropertyEditorsTest, ColourGradientAndTriggerEditorsShowWhatTheyRaiseAndGoOn) {
  TRaisingColor raising;
  // The trigger editor is put on the colour property as well: both editors work on a string
  // property, and this one raises on demand.
  const TPropInfo& color = *GetPropInfo(&raising, "Color");
  TkxColorProperty colorEditor(&designer, {&raising}, color);
  TkxTriggerProperty triggerEditor(&designer, {&raising}, color);
  for (TPropertyEditor* e : std::vector<TPropertyEditor*>{&colorEditor, &triggerEditor}) {
    Dialogs.Requests.clear();
    // A failed read yields an empty text and a message, not an exception. The read comes before
    // the write, which fixes the order of the two messages expected below.
    EXPECT_EQ(e->GetValue(), "");
    e->SetValue("#FFFFFFFF");
    EXPECT_EQ(Dialogs.Messages(),
              (std::vector<std::u16string>{u"the colour cannot be read", u"the colour cannot be written"}))
        << e->ClassName();
    EXPECT_EQ(Dialogs.Requests[0].Type, TMsgDlgType::mtError);
  }
  EXPECT_EQ(designer.ModifiedCount, 0);  // a refused text is no modification

  // The editors go on: once the property works again, so do they.
  raising.Fail = false;
  // The designer's count is still 0 here, so this first accepted write brings it to exactly 1.
  colorEditor.SetValue("#FF336699");
  EXPECT_EQ(colorEditor.GetValue(), "#FF336699");
  EXPECT_EQ(designer.ModifiedCount, 1);

  // A gradient takes no text: the refusal is shown.
  TOwnedPtr<TkxGradientAnimation> ani = CreateUnique<TkxGradientAnimation>();
  TkxGradientProperty gradient = Editor<TkxGradientProperty>(ani.get(), "StartValue");
  Dialogs.Requests.clear();
  gradient.SetValue("#FF000000");
  // Only the number of messages is checked, not the wording, and the shown text stays the same
  // after the refusal.
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(gradient.GetValue(), "(Gradient)");
}

}  // namespace
}  // namespace kx::test
