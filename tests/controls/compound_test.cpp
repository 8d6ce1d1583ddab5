// The compound editors: their parts, the value texts, the change wiring, and the parts'
// properties surviving a stream round trip inside the compound.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kx_controls_fixture.h"
#include "kx_compound.h"
#include "kx_streaming.h"
#include "kx_streams.h"

namespace kx::test {
namespace {

class Compound : public GtkControlsTest {
protected:
  // Writes the object and reads it back in the same format. The result is null when reading fails
  // or gives another class, so callers assert on it before use. The check inside is an EXPECT
  // because a gtest ASSERT cannot be used in a function that returns a value.
  template <typename T> T* Reread(T* Source, bool Binary) {
    TMemoryStream s;
    if (Binary)
      WriteBinaryObjectTree(Source, s);
    else
      WriteObjectTree(Source, s);
    s.SetPosition(0);
    TkxObject* copy = Binary ? ReadBinaryObjectTree(scene, s) : ReadObjectTree(scene, s);
    EXPECT_NE(copy, nullptr);
    return dynamic_cast<T*>(copy);
  }
  static std::string TextOf(TkxObject* O) {
    TStringStream s;
    WriteObjectTree(O, s);
    return s.DataString();
  }
};

TEST_F(Compound, PartsAreBuiltAsDescribed) {
  auto* tb = Create<TkxCompoundTrackBar>(scene);
  EXPECT_FLOAT_EQ(tb->Width(), 200);
  EXPECT_FLOAT_EQ(tb->Height(), 20);
  TkxLabel* caption = tb->TextLabel();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Name(), "TextLabel");
  EXPECT_EQ(caption->Text(), u"Caption");
  EXPECT_EQ(caption->Align(), TkxAlign::kaLeft);
  EXPECT_FLOAT_EQ(caption->Width(), 70);
  EXPECT_FALSE(caption->WordWrap());
  EXPECT_EQ(caption->TextAlign(), TkxTextAlign::kxTextAlignFar);
  EXPECT_FLOAT_EQ(caption->Padding()->Right(), 5);
  // The casts give the braced list one common element type, without which the loop would not
  // compile.
  for (TkxVisualObject* part : {static_cast<TkxVisualObject*>(caption), static_cast<TkxVisualObject*>(tb->TrackBar()),
                                static_cast<TkxVisualObject*>(tb->ValueLabel())}) {
    EXPECT_EQ(part->Owner(), tb);
    EXPECT_TRUE(part->IsSubComponent());
    EXPECT_FALSE(part->Stored());
    EXPECT_TRUE(part->Locked());
  }
  EXPECT_EQ(tb->TrackBar()->Name(), "TrackBar");
  EXPECT_EQ(tb->TrackBar()->Align(), TkxAlign::kaVertCenter);
  EXPECT_EQ(tb->ValueLabel()->Text(), u"0");
  EXPECT_FLOAT_EQ(tb->ValueLabel()->Padding()->Left(), 5);
  EXPECT_EQ(tb->DecimalDigits(), 2);

  auto* ab = Create<TkxCompoundAngleBar>(scene);
  // The part's name differs from its accessor, AngleButton. Part names prefix the properties in
  // the text form, as in TextLabel.Text, so renaming a part changes what is written.
  EXPECT_EQ(ab->AngleButton()->Name(), "AngleBar");
  EXPECT_EQ(ab->AngleButton()->Align(), TkxAlign::kaFit);
  auto* text = Create<TkxCompoundTextBox>(scene);
  EXPECT_FLOAT_EQ(text->Height(), 21);
  EXPECT_EQ(text->TextBox()->Name(), "TextBox");
  EXPECT_EQ(Create<TkxCompoundNumberBox>(scene)->NumberBox()->Name(), "NumberBox");
  EXPECT_EQ(Create<TkxCompoundPopupBox>(scene)->PopupBox()->Name(), "PopupBox");
}

TEST_F(Compound, TrackBarValueText) {
  struct {
    float frequency, value;
    int digits;
    const char16_t* suffix;
    const char16_t* text;
  } const cases[] = {
      // A whole step shows a whole number (the track bar keeps its value on the step).
      {1, 7, 2, u" px", u"7 px"},
      {0, 0.75f, 2, u"", u"0.75"},      // no step: DecimalDigits digits
      {0.5f, 0.5f, 2, u"%", u"0.50%"},  // a step that is not whole: digits as well
      {0, 0.75f, 0, u"", u"1"},         // no digits: rounded by the fixed format, not truncated
  };
  for (const auto& c : cases) {
    auto* tb = Create<TkxCompoundTrackBar>(scene);
    tb->TrackBar()->SetMax(100);
    tb->TrackBar()->SetFrequency(c.frequency);
    // The value goes in before the digits and the suffix, so the label is right at the end only if
    // those two setters refresh it as well.
    tb->SetValue(c.value);
    tb->SetDecimalDigits(c.digits);
    tb->SetSuffix(c.suffix);
    EXPECT_EQ(tb->ValueLabel()->Text(), std::u16string(c.text)) << c.frequency << " " << c.value;
    tb->Free();
  }
}

// The editor is changed directly here, past the compound's own SetValue, and the label still has
// to follow. A new suffix must refresh it too, with no change of value.
TEST_F(Compound, TheValueLabelFollowsEveryChangeOfTheEditor) {
  auto* tb = Create<TkxCompoundTrackBar>(scene);
  tb->TrackBar()->SetMax(100);
  tb->TrackBar()->SetValue(42);
  EXPECT_EQ(tb->ValueLabel()->Text(), u"42.00");
  tb->SetSuffix(u" %");
  EXPECT_EQ(tb->ValueLabel()->Text(), u"42.00 %");

  auto* ab = Create<TkxCompoundAngleBar>(scene);
  ab->SetValue(359.9f);
  // The angle is cut toward zero, not rounded: 359.9 shows 359 where rounding would give 360, and
  // -12.5 shows -12 where rounding down would give -13. The track bar's text rounds instead.
  EXPECT_EQ(ab->ValueLabel()->Text(), u"359\u00B0");
  ab->AngleButton()->SetValue(-12.5f);
  EXPECT_EQ(ab->ValueLabel()->Text(), u"-12\u00B0");
}

// OnChange fires, with the compound as Sender, exactly as often as the editor on its own fires.
TEST_F(Compound, OnChangeFiresAsOftenAsTheEditorDoes) {
  // Counts the events raised while Act runs and checks the sender of each one.
  auto count = [](TkxCompoundControl* C, const std::function<void()>& Act) {
    int n = 0;
    C->OnChange = [&n, C](TObject* Sender) {
      EXPECT_EQ(Sender, C);
      ++n;
    };
    Act();
    // The handler refers to the local n, so it must be gone before this function returns; a later
    // event would write to a dead variable.
    C->OnChange = nullptr;
    return n;
  };
  auto* tb = Create<TkxCompoundTrackBar>(scene);
  tb->TrackBar()->SetMax(100);
  EXPECT_EQ(count(tb, [&] { tb->SetValue(10); }), 1);
  EXPECT_EQ(count(tb, [&] { tb->SetValue(10); }), 0) << "no change, no event";
  // The value still changes from 10 to 20 with tracking off, so the label update cannot hang on
  // OnChange.
  tb->TrackBar()->SetTracking(false);
  EXPECT_EQ(count(tb, [&] { tb->SetValue(20); }), 0) << "the track bar's own rule: no event while not tracking";
  EXPECT_EQ(tb->ValueLabel()->Text(), u"20.00") << "the label follows regardless";

  auto* ab = Create<TkxCompoundAngleBar>(scene);
  EXPECT_EQ(count(ab, [&] { ab->SetValue(90); }), 1);

  auto* popup = Create<TkxCompoundPopupBox>(scene);
  popup->PopupBox()->Items()->Add(u"One");
  popup->PopupBox()->Items()->Add(u"Two");
  EXPECT_EQ(count(popup, [&] { popup->SetValue(1); }), 1);
  EXPECT_EQ(popup->PopupBox()->Text(), u"Two");

  auto* number = Create<TkxCompoundNumberBox>(scene);
  // A box outside any compound gives the expected count, so the test holds however often the
  // editor fires for one SetValue. Both boxes start fresh and get the same value, or the counts
  // could not be compared.
  auto* plain = Create<TkxNumberBox>(scene);
  int plainCount = 0;
  plain->OnChange = [&](TObject*) { ++plainCount; };
  plain->SetValue(7);
  EXPECT_EQ(count(number, [&] { number->SetValue(7); }), plainCount);
  EXPECT_FLOAT_EQ(number->Value(), 7);

  // The text box is measured the same way, against a plain one given the same text.
  auto* text = Create<TkxCompoundTextBox>(scene);
  auto* plainText = Create<TkxTextBox>(scene);
  int plainTextCount = 0;
  plainText->OnChange = [&](TObject*) { ++plainTextCount; };
  plainText->SetText(u"abc");
  EXPECT_EQ(count(text, [&] { text->SetValue(u"abc"); }), plainTextCount);
  EXPECT_EQ(text->Value(), u"abc");
}

TEST_F(Compound, PartsSurviveAStreamRoundTripInsideTheCompound) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto* tb = Create<TkxCompoundTrackBar>(scene);
    tb->TextLabel()->SetText(u"Size");
    tb->TrackBar()->SetMax(50);
    // A whole step makes the label show 30 without decimals. The copy can show "30 px" only if
    // step, value and suffix all came through and its label was refreshed after reading.
    tb->TrackBar()->SetFrequency(1);
    tb->SetValue(30);
    tb->SetSuffix(u" px");
    auto* copy = Reread(tb, binary);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TextLabel()->Text(), u"Size");
    EXPECT_FLOAT_EQ(copy->TrackBar()->Max(), 50);
    EXPECT_FLOAT_EQ(copy->Value(), 30);
    EXPECT_EQ(copy->ValueLabel()->Text(), u"30 px");
    // The parts are the copy's own: nothing was read as an extra child.
    EXPECT_EQ(copy->ChildCount(), tb->ChildCount());
    // Parts are owned components too, so a part read as a new object instead of into the existing
    // one would raise this count.
    EXPECT_EQ(copy->ComponentCount(), tb->ComponentCount());

    auto* popup = Create<TkxCompoundPopupBox>(scene);
    popup->PopupBox()->Items()->Add(u"One");
    popup->PopupBox()->Items()->Add(u"Two");
    popup->SetValue(1);
    auto* popupCopy = Reread(popup, binary);
    ASSERT_NE(popupCopy, nullptr);
    EXPECT_EQ(popupCopy->Value(), 1);
    // The text comes from the item at the stored index, so both the items and the value must have
    // been read.
    EXPECT_EQ(popupCopy->PopupBox()->Text(), u"Two");

    auto* ab = Create<TkxCompoundAngleBar>(scene);
    ab->SetValue(45);
    auto* abCopy = Reread(ab, binary);
    ASSERT_NE(abCopy, nullptr);
    EXPECT_FLOAT_EQ(abCopy->Value(), 45);
  }
}

TEST_F(Compound, TheTextFormNestsThePartsPropertiesAndStoresOnlyThePopupsValue) {
  auto* tb = Create<TkxCompoundTrackBar>(scene);
  tb->TextLabel()->SetText(u"Size");
  tb->TrackBar()->SetMax(100);
  tb->SetValue(30);
  const std::string text = TextOf(tb);
  EXPECT_NE(text.find("TextLabel.Text = 'Size'"), std::string::npos) << text;
  EXPECT_NE(text.find("TrackBar.Value = 30"), std::string::npos) << text;
  // The line break and two spaces match a property of the compound itself; "TrackBar.Value" does
  // not match. The track bar's value is thus written once, through the part.
  EXPECT_EQ(text.find("\n  Value ="), std::string::npos) << text;
  EXPECT_EQ(text.find("object TkxLabel"), std::string::npos) << "parts are never written as children\n" << text;

  auto* popup = Create<TkxCompoundPopupBox>(scene);
  popup->PopupBox()->Items()->Add(u"One");
  popup->SetValue(0);
  // The popup compound does write its own Value, even when the index is 0.
  EXPECT_NE(TextOf(popup).find("\n  Value = 0"), std::string::npos) << TextOf(popup);
}

}  // namespace
}  // namespace kx::test
