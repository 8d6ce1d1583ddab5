// The program's own skin (the linked-in text of kxResources1): it reads strictly, holds every
// control style once with the parts the controls bind, its animations and triggers resolve,
// and the controls of the main window and of the custom style dialog are styled from it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "customstyle.h"
#include "frm_main.h"
#include "kx_application.h"
#include "kx_style_check.h"
#include "kx_style_resources.h"
#include "kx_temp_folder.h"
#include "startup.h"

namespace {

using kx::test::StyleEntry;

// The skin's styles beyond those of the built-in default style. Their controls are not built
// here, so each names the class whose published Booleans its triggers may name: the radio
// button fires what the check box fires, the number box what the text box fires.
const std::vector<StyleEntry>& FurtherEntries() {
  static const std::vector<StyleEntry> entries = {
      {"groupboxstyle", "TkxControl", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"radiobuttonstyle", "TkxCheckBox", {{"background", "TkxEllipse"}, {"checkmark", "TkxEllipse"}, {"text", "TkxText"}}},
      {"progressbarstyle", "TkxControl", {{"track", "TkxRectangle"}, {"hindicator", "TkxRectangle"}, {"vindicator", "TkxRectangle"}}},
      {"valuelabelstyle", "TkxLabel", {{"text", "TkxText"}}},
      {"imagelistboxitemstyle", "TkxListBoxItem", {{"textborder", "TkxRectangle"}, {"text", "TkxText"}}},
      {"numberboxstyle", "TkxTextBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
  };
  return entries;
}

std::vector<StyleEntry> SkinEntries() {
  std::vector<StyleEntry> all = kx::test::ControlStyleEntries();
  all.insert(all.end(), FurtherEntries().begin(), FurtherEntries().end());
  return all;
}

std::string Lower(std::string S) {
  for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

class Skin : public testing::Test {
protected:
  void SetUp() override { vellumark::RunStartupRegistrations(); }
};

struct StrictSkin : kx::test::StrictStyleRead {
  StrictSkin() : StrictStyleRead("kxResources1", "KXSKIN") {}
};

TEST_F(Skin, ReadsWithNothingSkipped) {
  StrictSkin s;
  ASSERT_NE(s.root, nullptr);
  for (const std::string& e : s.errors) ADD_FAILURE() << "skipped while reading: " << e;
  EXPECT_EQ(s.root->ClassName(), "TkxBackground");
}

TEST_F(Skin, HoldsEveryControlStyleOnceAndNothingElse) {
  StrictSkin s;
  ASSERT_NE(s.root, nullptr);
  const std::vector<std::string> names = kx::test::TopLevelStyleNames(s.root);
  std::multiset<std::string> found;
  for (const std::string& n : names) found.insert(Lower(n));
  std::multiset<std::string> expected;
  for (const StyleEntry& e : SkinEntries()) expected.insert(e.name);
  EXPECT_EQ(names.size(), 57u);
  EXPECT_EQ(found, expected);
  for (const std::string& n : found) EXPECT_EQ(found.count(n), 1u) << n << " is there twice";
}

TEST_F(Skin, PartsExistWithTheirClasses) {
  StrictSkin s;
  ASSERT_NE(s.root, nullptr);
  kx::test::ExpectStylePartsWithTheirClasses(s.root, SkinEntries());
}

TEST_F(Skin, AnimationsResolveAndTriggersNameBooleans) {
  StrictSkin s;
  ASSERT_NE(s.root, nullptr);
  kx::test::ExpectAnimationsResolveAndTriggersNameBooleans(s.root, SkinEntries());
}

// The text of the property at Path below O, empty when there is none.
std::string PathText(kx::TkxObject* O, const char* Path) {
  const kx::TPropTarget t = kx::ResolvePropPath(O, Path);
  return t ? kx::GetPropText(t.Instance, *t.Prop) : std::string();
}

bool Animated(kx::TkxObject* O) {
  for (int i = 0; i < O->ChildCount(); ++i)
    if (dynamic_cast<kx::TkxAnimation*>(O->ChildAt(i))) return true;
  return false;
}

// The look of a style tree: class, part name, brush styles and, where no animation changes
// them, brush colours of every object in pre-order. A control inside the tree is recorded but
// its own style clone is not walked; the root's name is left out (a clone found by an
// explicit name has it cleared).
void Shape(kx::TkxObject* O, bool IsRoot, std::vector<std::string>& Out) {
  std::string line = O->ClassName() + "/" + (IsRoot ? "" : Lower(O->ResourceName()));
  for (const char* brush : {"Fill", "Stroke"}) {
    line += " " + PathText(O, (std::string(brush) + ".Style").c_str());
    if (!Animated(O)) line += " " + PathText(O, (std::string(brush) + ".Color").c_str());
  }
  Out.push_back(line);
  auto* control = dynamic_cast<kx::TkxControl*>(O);
  for (int i = 0; i < O->ChildCount(); ++i) {
    kx::TkxObject* c = O->ChildAt(i);
    if (control && !IsRoot && c == control->StyleObject()) continue;
    Shape(c, false, Out);
  }
}

std::vector<std::string> ShapeOf(kx::TkxObject* O) {
  std::vector<std::string> out;
  if (O) Shape(O, true, out);
  return out;
}

struct StyledComponent {
  const char* component;
  const char* style;
};

// Each control's style clone has the shape of the skin's entry, not that of the default style.
void ExpectStyledFromSkin(kx::TComponent& Form, kx::TkxResources& Skin, const std::vector<StyledComponent>& Cases) {
  ASSERT_NE(Skin.Root(), nullptr) << "the skin was not loaded";
  kx::TkxObject* defaults = kx::LoadDefaultStyleRoot();
  ASSERT_NE(defaults, nullptr);
  for (const StyledComponent& c : Cases) {
    auto* control = dynamic_cast<kx::TkxControl*>(Form.FindComponent(c.component));
    ASSERT_NE(control, nullptr) << c.component;
    control->ApplyStyle();
    const std::vector<std::string> skin = ShapeOf(kx::test::FindStyleByName(Skin.Root(), c.style));
    const std::vector<std::string> builtIn = ShapeOf(kx::test::FindStyleByName(defaults, c.style));
    ASSERT_FALSE(skin.empty()) << c.style;
    ASSERT_NE(skin, builtIn) << c.style << " looks the same in both styles";
    ASSERT_NE(control->StyleObject(), nullptr) << c.component << " has no style";
    EXPECT_EQ(ShapeOf(control->StyleObject()), skin) << c.component << " is not styled from the skin's " << c.style;
  }
}

class SkinnedWindows : public Skin {
protected:
  void SetUp() override {
    Skin::SetUp();
    kx::Application().Initialize();
    main = kx::CreateUnique<vellumark::TfrmMain>();
    vellumark::frmMain = main.get();
  }
  void TearDown() override {
    main.reset();
    vellumark::frmMain = nullptr;
  }
  kx::TOwnedPtr<vellumark::TfrmMain> main;
};

TEST_F(SkinnedWindows, MainWindowControlsAreStyledFromTheSkin) {
  ASSERT_NE(main->kxResources1, nullptr);
  EXPECT_EQ(main->kxScene1->Style(), main->kxResources1);
  ExpectStyledFromSkin(*main, *main->kxResources1,
                       {{"Root1", "backgroundstyle"},
                        {"ToolBar1", "toolbarstyle"},
                        {"btnLoad", "toolbuttonstyle"},
                        {"popupFormat", "popupboxstyle"},
                        {"btnFit", "speedbuttonstyle"},
                        {"labelScale", "popupboxstyle"},
                        {"iconPanel", "panelstyle"},
                        {"check16", "checkboxstyle"},
                        {"listStyle", "listboxstyle"},
                        {"btnAddStyle", "buttonstyle"},
                        {"btnOkAbout", "buttonstyle"}});
}

// The size labels name the second container's frame; the skin's label style must not replace it.
TEST_F(SkinnedWindows, SizeLabelsKeepTheContainerFrame) {
  auto* frames = dynamic_cast<kx::TkxResources*>(main->FindComponent("kxResources2"));
  ASSERT_NE(frames, nullptr);
  ASSERT_NE(frames->Root(), nullptr);
  const std::vector<std::string> frame = ShapeOf(kx::test::FindStyleByName(frames->Root(), "container"));
  ASSERT_FALSE(frame.empty());
  for (const char* name : {"iconAllSizes", "icon16", "icon32", "icon48", "icon64", "icon128", "icon256"}) {
    auto* label = dynamic_cast<kx::TkxLabel*>(main->FindComponent(name));
    ASSERT_NE(label, nullptr) << name;
    label->ApplyStyle();
    EXPECT_EQ(ShapeOf(label->StyleObject()), frame) << name;
  }
}

TEST_F(SkinnedWindows, CustomStyleDialogControlsAreStyledFromTheSkin) {
  kx::test::TempFolder dir;
  kx::TkxBitmap picture;
  picture.SetSize(64, 64);
  picture.Clear(0xFF336699);
  ASSERT_TRUE(picture.SaveToFile(dir.File("source.png")));
  ASSERT_TRUE(main->LoadPicture(dir.File("source.png")));
  auto dialog = kx::CreateUnique<vellumark::TfrmCustomStyle>();
  EXPECT_EQ(dialog->kxScene1->Style(), main->kxResources1);
  ExpectStyledFromSkin(*dialog, *main->kxResources1,
                       {{"TabControl1", "tabcontrolstyle"},
                        {"TabItem1", "tabitemstyle"},
                        {"TabItem3", "tabitemstyle"},
                        {"Text1", "labelstyle"},
                        {"Button1", "buttonstyle"},
                        {"Button2", "buttonstyle"}});
  // The preview's "256x256" label takes the main window's container frame.
  auto* frames = dynamic_cast<kx::TkxResources*>(main->FindComponent("kxResources2"));
  ASSERT_TRUE(frames && frames->Root());
  auto* label = dynamic_cast<kx::TkxLabel*>(dialog->FindComponent("Label256"));
  ASSERT_NE(label, nullptr);
  label->ApplyStyle();
  EXPECT_EQ(ShapeOf(label->StyleObject()), ShapeOf(kx::test::FindStyleByName(frames->Root(), "container")));
}

}  // namespace
