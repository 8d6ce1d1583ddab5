// The built-in default style: it reads strictly (no property or component skipped), all its
// styles come in their order and resolve in either letter case, every part a control looks up
// exists with the class it is cast to, every animation's property path resolves, every trigger
// names a published Boolean of the control that fires it, the styles that carry a picture hold
// one, and every registered control finds a style in it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kx_class_registry.h"
#include "kx_controls_fixture.h"
#include "kx_image.h"
#include "kx_shapes.h"
#include "kx_style_check.h"

namespace kx::test {
namespace {

// The linked-in default style, read strictly.
struct StrictRead : StrictStyleRead {
  StrictRead() : StrictStyleRead("default", "KXSTYLE") {}
};

const std::vector<StyleEntry>& Entries() { return DefaultStyleEntries(); }

using DefaultStyleTest = StyledTest;

TEST_F(DefaultStyleTest, ReadsWithNothingSkipped) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  for (const std::string& e : s.errors) ADD_FAILURE() << "skipped while reading: " << e;
  EXPECT_EQ(s.root->ClassName(), "TkxBackground");
}

// The root is a panel filled solid, so the style designer's background shows its colour.
TEST_F(DefaultStyleTest, RootIsFilledSolid) {
  StrictRead s;
  auto* root = dynamic_cast<TkxBackground*>(s.root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Fill()->Style(), TkxBrushStyle::kxBrushSolid);
  EXPECT_EQ(root->Fill()->SolidColor(), 0xFF2B2B2Bu);
}

TEST_F(DefaultStyleTest, AllStylesComeInOrderAndResolveInAnyCase) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  std::vector<std::string> expected;
  for (const StyleEntry& e : Entries()) expected.push_back(e.name);
  ASSERT_EQ(expected.size(), 101u);
  EXPECT_EQ(TopLevelStyleNames(s.root), expected);
  for (const StyleEntry& e : Entries()) {
    std::string upper = e.name, lower = e.name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(FindStyleByName(s.root, upper), nullptr) << upper;
    EXPECT_NE(FindStyleByName(s.root, lower), nullptr) << lower;
  }
}

TEST_F(DefaultStyleTest, PartsExistWithTheirClasses) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  ExpectStylePartsWithTheirClasses(s.root, Entries());
}

TEST_F(DefaultStyleTest, AnimationsResolveAndTriggersNameBooleans) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  ExpectAnimationsResolveAndTriggersNameBooleans(s.root, Entries());
}

// The image that carries a style's picture: the root itself or its one image descendant.
TkxImage* PictureOf(TkxObject* Style, const char* Part) {
  if (auto* img = dynamic_cast<TkxImage*>(Style)) return img;
  if (Part) return dynamic_cast<TkxImage*>(Style->FindStylePart(Part));
  for (int i = 0; i < Style->ChildCount(); ++i)
    if (TkxImage* img = PictureOf(Style->ChildAt(i), nullptr)) return img;
  return nullptr;
}

bool AnyPixelShows(TkxBitmap& B) {
  for (int i = 0; i < B.Width() * B.Height(); ++i)
    if (B.Bits()[i] >> 24) return true;
  return false;
}

TEST_F(DefaultStyleTest, PicturedStylesHoldTheirPictures) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  struct {
    const char* style;
    const char* part;
    int minSize;  // 1: an empty placeholder for the button's own bitmap
  } const cases[] = {
      {"toolbuttonstyle", "image", 1},     {"bitmapbuttonstyle", "image", 1}, {"sizegripstyle", nullptr, 8},
      {"iphonebuttonstyle", "image", 16},  {"hudwindowstyle", "shadow", 32}, {"hudSizeGripStyle", nullptr, 8},
      {"iconconfirmation", nullptr, 32},   {"iconinformation", nullptr, 32}, {"iconwarning", nullptr, 32},
      {"iconerror", nullptr, 32},
  };
  for (const auto& c : cases) {
    TkxObject* style = FindStyleByName(s.root, c.style);
    ASSERT_NE(style, nullptr) << c.style;
    TkxImage* img = PictureOf(style, c.part);
    ASSERT_NE(img, nullptr) << c.style << " has no image";
    TkxBitmap& b = *img->Bitmap();
    if (c.minSize == 1) {
      EXPECT_EQ(b.Width(), 1) << c.style;
      EXPECT_EQ(b.Height(), 1) << c.style;
      continue;
    }
    EXPECT_GE(b.Width(), c.minSize) << c.style;
    EXPECT_GE(b.Height(), c.minSize) << c.style;
    EXPECT_TRUE(AnyPixelShows(b)) << c.style << " has a blank picture";
  }
}

// Every control class registered in a category, put into a scene, takes a style from the default
// style, except the controls that draw themselves and the plain control, the scroll box and the
// compound editors, which have no look of their own (a compound's parts have theirs).
TEST_F(DefaultStyleTest, EveryRegisteredControlFindsAStyle) {
  const std::set<std::string> drawsItself = {"TkxPopup", "TkxBitmapStateButton", "TkxAniIndicator", "TkxControl",
                                             "TkxScrollBox"};
  std::set<std::string> seen;
  int tried = 0;
  for (const TClassCategoryEntry& e : ClassCategories()) {
    const std::string name = e.Class->Name();
    if (!e.Class->InheritsFrom(TkxControl::StaticClassInfo()) || drawsItself.count(name) ||
        e.Class->InheritsFrom(TkxCompoundControl::StaticClassInfo()) || !seen.insert(name).second)
      continue;
    auto* o = dynamic_cast<TkxControl*>(e.Class->CreateComponent(scene));
    ASSERT_NE(o, nullptr) << name;
    scene->AddObject(o);
    o->ApplyStyle();
    const std::string wanted = o->Resource().empty() ? o->ClassStyleName() : o->Resource();
    const TkxObject* style = o->StyleObject();
    EXPECT_NE(style, nullptr) << name << " finds no style (looked for \"" << wanted << "\")";
    // The style is a copy of the default style's entry of that name, or for a HUD twin without
    // one, of the plain control's.
    const TkxObject* entry = FindStyleByName(DefaultStyleRoot(), wanted);
    if (!entry && e.Class->IsHud()) entry = FindStyleByName(DefaultStyleRoot(), wanted.substr(3));
    EXPECT_NE(entry, nullptr) << name << ": the default style has no \"" << wanted << "\"";
    if (style && entry) {
      EXPECT_EQ(style->ClassName(), entry->ClassName()) << name;
      EXPECT_EQ(style->ChildCount(), entry->ChildCount()) << name;
    }
    o->Free();
    ++tried;
  }
  EXPECT_GT(tried, 40);
}

// The HUD classes say so in their class information, and the plain ones do not; the layer
// window is a HUD window's subclass.
TEST_F(DefaultStyleTest, HudClassesAreMarkedHud) {
  for (const TClassCategoryEntry& e : ClassCategories()) {
    const std::string name = e.Class->Name();
    const bool hud = name.compare(0, 6, "TkxHud") == 0 || name == "TkxLayerWindow";
    EXPECT_EQ(e.Class->IsHud(), hud) << name;
  }
}

// The categories the controls register hold their classes, each once.
TEST_F(DefaultStyleTest, CategoriesHoldTheirClassesOnce) {
  struct {
    const char* category;
    std::vector<const char*> classes;
  } const cases[] = {
      {"Popup", {"TkxPopup", "TkxMessagePopup"}},
      {"Windows", {"TkxBackground", "TkxWindow", "TkxLayerWindow", "TkxSizeGrip", "TkxCloseButton"}},
      {"Controls",
       {"TkxLabel", "TkxValueLabel", "TkxButton", "TkxBitmapButton", "TkxPathButton", "TkxSpeedButton",
        "TkxCheckBox", "TkxRadioButton", "TkxGroupBox", "TkxProgressBar", "TkxTrack", "TkxThumb", "TkxScrollBar",
        "TkxAniIndicator", "TkxExpanderButton", "TkxExpander", "TkxTrackBar", "TkxToolButton", "TkxToolPathButton",
        "TkxAngleButton", "TkxPopupBox", "TkxSplitter", "TkxStatusBar", "TkxToolBar", "TkxBitmapStateButton",
        "TkxListBox", "TkxListBoxSelection", "TkxComboBox", "TkxStringListBox", "TkxStringComboBox",
        "TkxHorzListBox"}},
      {"Layout", {"TkxPanel"}},
      {"Items", {"TkxListBoxItem"}},
      {"HUD",
       {"TkxHudPanel", "TkxHudWindow", "TkxHudButton", "TkxHudSpeedButton", "TkxHudAngleButton", "TkxHudTrack",
        "TkxHudTrackBar", "TkxHudScrollBar", "TkxHudPopupBox", "TkxHudLabel", "TkxHudCheckBox",
        "TkxHudRadioButton", "TkxHudGroupBox", "TkxHudCloseButton", "TkxHudStatusBar", "TkxHudSizeGrip",
        "TkxHudListBox", "TkxHudHorzListBox", "TkxHudComboBox", "TkxHudStringListBox", "TkxHudStringComboBox"}},
  };
  for (const auto& c : cases) {
    for (const char* cls : c.classes) {
      const TClassInfo* info = GetClass(cls);
      ASSERT_NE(info, nullptr) << cls << " is not registered";
      int n = 0;
      for (const TClassCategoryEntry& e : ClassCategories())
        if (e.Category == c.category && e.Class == info) ++n;
      EXPECT_EQ(n, 1) << cls << " under \"" << c.category << "\"";
    }
  }
  // "Windows" holds exactly its own classes.
  std::set<std::string> windows;
  for (const TClassCategoryEntry& e : ClassCategories())
    if (e.Category == "Windows") windows.insert(e.Class->Name());
  EXPECT_EQ(windows, std::set<std::string>(cases[1].classes.begin(), cases[1].classes.end()));
}

}  // namespace
}  // namespace kx::test
