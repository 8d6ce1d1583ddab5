// The built-in default style: it reads strictly (no property or component skipped), its names
// resolve in either letter case, every part a control looks up exists with the class it is
// cast to, every animation's property path resolves and every trigger names a published
// Boolean of the control that fires it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kx_animation.h"
#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_controls_fixture.h"
#include "kx_effect.h"
#include "kx_filer.h"
#include "kx_resources.h"
#include "kx_shapes.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// Reads the linked-in default style with hooks that blank names and count every error the
// reader would otherwise skip.
struct StrictRead {
  TOwnedPtr<TComponent> owner = CreateUnique<TComponent>();
  TkxObject* root = nullptr;
  std::vector<std::string> errors;

  StrictRead() {
    TResourceStream text("default", "KXSTYLE");
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    TReader peek(binary);
    std::string cls, name;
    peek.PeekRootComponent(cls, name);
    const TClassInfo* info = GetClass(cls);
    if (!info) {
      errors.push_back("root class " + cls + " is not registered");
      return;
    }
    root = dynamic_cast<TkxObject*>(info->CreateComponent(owner.get()));
    binary.SetPosition(0);
    TReader reader(binary);
    reader.OnSetName = [](TReader&, TComponent*, std::string& Name) { Name.clear(); };
    reader.OnError = [this](TReader&, const std::string& Message, bool& Handled) {
      errors.push_back(Message);
      Handled = true;
    };
    reader.ReadRootComponent(root);
  }
};

TkxObject* FindByName(TkxObject* Root, const std::string& Name) {
  for (int i = 0; i < Root->ChildCount(); ++i)
    if (SameName(Root->ChildAt(i)->ResourceName(), Name)) return Root->ChildAt(i);
  return nullptr;
}

// The styles in their order, the control class that shows each, and the parts that class
// looks up with the class each part is cast to.
struct StyleEntry {
  const char* name;
  const char* control;
  std::vector<std::pair<const char*, const char*>> parts;
};

const std::vector<StyleEntry>& Entries() {
  static const std::vector<StyleEntry> entries = {
      {"messagepopupstyle", "TkxMessagePopup", {}},
      {"toolbuttonstyle", "TkxToolButton", {{"text", "TkxText"}, {"image", "TkxImage"}}},
      {"backgroundstyle", "TkxBackground", {}},
      {"panelstyle", "TkxPanel", {}},
      {"toolbarstyle", "TkxToolBar", {}},
      {"hudpanelstyle", "TkxHudPanel", {}},
      {"buttonstyle", "TkxButton", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"hudbuttonstyle", "TkxHudButton", {{"text", "TkxText"}}},
      {"speedbuttonstyle", "TkxSpeedButton", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"bitmapbuttonstyle", "TkxBitmapButton", {{"background", "TkxRectangle"}, {"text", "TkxText"}, {"image", "TkxImage"}}},
      {"trackbarstyle", "TkxTrackBar", {{"background", "TkxRectangle"}, {"thumb", "TkxThumb"}}},
      {"hudtrackbarstyle", "TkxHudTrackBar", {{"background", "TkxRectangle"}, {"thumb", "TkxThumb"}}},
      {"trackstyle", "TkxTrack", {{"background", "TkxRectangle"}, {"thumb", "TkxThumb"}}},
      {"hudtrackstyle", "TkxHudTrack", {{"thumb", "TkxThumb"}}},
      {"thumbstyle", "TkxThumb", {{"background", "TkxRectangle"}}},
      {"thumbbarstyle", "TkxThumb", {{"background", "TkxRectangle"}}},
      {"hudthumbbarstyle", "TkxThumb", {{"background", "TkxEllipse"}}},
      {"hudhthumbstyle", "TkxThumb", {{"background", "TkxRectangle"}}},
      {"hudvthumbstyle", "TkxThumb", {{"background", "TkxRectangle"}}},
      {"scrollbarhtrackstyle", "TkxTrack", {{"thumb", "TkxThumb"}}},
      {"scrollbarvtrackstyle", "TkxTrack", {{"thumb", "TkxThumb"}}},
      {"hudscrollbarhtrackstyle", "TkxTrack", {{"thumb", "TkxThumb"}}},
      {"hudscrollbarvtrackstyle", "TkxTrack", {{"thumb", "TkxThumb"}}},
      {"scrollbarleftbutton", "TkxButton", {}},
      {"scrollbarrightbutton", "TkxButton", {}},
      {"scrollbartopbutton", "TkxButton", {}},
      {"scrollbarbottombutton", "TkxButton", {}},
      {"hudscrollbarleftbutton", "TkxButton", {}},
      {"hudscrollbarrightbutton", "TkxButton", {}},
      {"hudscrollbartopbutton", "TkxButton", {}},
      {"hudscrollbarbottombutton", "TkxButton", {}},
      {"scrollbarstyle",
       "TkxScrollBar",
       {{"background", "TkxRectangle"}, {"leftbutton", "TkxButton"}, {"rightbutton", "TkxButton"},
        {"topbutton", "TkxButton"}, {"bottombutton", "TkxButton"}, {"htrack", "TkxTrack"}, {"vtrack", "TkxTrack"}}},
      {"hudscrollbarstyle",
       "TkxHudScrollBar",
       {{"leftbutton", "TkxButton"}, {"rightbutton", "TkxButton"}, {"topbutton", "TkxButton"},
        {"bottombutton", "TkxButton"}, {"htrack", "TkxTrack"}, {"vtrack", "TkxTrack"}}},
      {"textboxstyle", "TkxTextBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
      {"hudtextboxstyle", "TkxHudTextBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
      {"popupboxstyle", "TkxPopupBox", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"hudpopupboxstyle", "TkxHudPopupBox", {{"text", "TkxText"}}},
      {"labelstyle", "TkxLabel", {{"text", "TkxText"}}},
      {"hudlabelstyle", "TkxHudLabel", {{"text", "TkxText"}}},
      {"listboxstyle", "TkxListBox", {{"background", "TkxRectangle"}, {"vscrollbar", "TkxScrollBar"}, {"selection", "TkxListBoxSelection"}}},
      {"hudlistboxstyle", "TkxListBox", {{"background", "TkxRectangle"}, {"vscrollbar", "TkxHudScrollBar"}, {"selection", "TkxListBoxSelection"}}},
      {"listboxitemstyle", "TkxListBoxItem", {}},
      {"hudlistboxitemstyle", "TkxListBoxItem", {}},
      {"listboxselectionstyle", "TkxListBoxSelection", {}},
      {"hudlistboxselectionstyle", "TkxListBoxSelection", {}},
      {"tabitemstyle", "TkxTabItem", {{"text", "TkxText"}}},
      {"hudtabitemstyle", "TkxHudTabItem", {{"text", "TkxText"}}},
      {"tabcontrolstyle", "TkxTabControl", {{"background", "TkxRectangle"}}},
      {"hudtabcontrolstyle", "TkxHudTabControl", {{"background", "TkxRectangle"}}},
      {"checkboxstyle", "TkxCheckBox", {{"background", "TkxRectangle"}, {"checkmark", "TkxPath"}, {"text", "TkxText"}}},
      {"hudcheckboxstyle", "TkxHudCheckBox", {{"background", "TkxRectangle"}, {"checkmark", "TkxPath"}, {"text", "TkxText"}}},
  };
  return entries;
}

using DefaultStyleTest = StyledTest;

TEST_F(DefaultStyleTest, ReadsWithNothingSkipped) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  for (const std::string& e : s.errors) ADD_FAILURE() << "skipped while reading: " << e;
  EXPECT_EQ(s.root->ClassName(), "TkxBackground");
}

TEST_F(DefaultStyleTest, EntriesComeInOrderAndResolveInAnyCase) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < s.root->ChildCount(); ++i) names.push_back(s.root->ChildAt(i)->ResourceName());
  std::vector<std::string> expected;
  for (const StyleEntry& e : Entries()) expected.push_back(e.name);
  EXPECT_EQ(names, expected);
  for (const StyleEntry& e : Entries()) {
    std::string upper = e.name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(FindByName(s.root, upper), nullptr) << upper;
    // The name a control forms from its class name finds the entry of its own class.
    const TClassInfo* cls = GetClass(e.control);
    ASSERT_NE(cls, nullptr) << e.control;
  }
  for (const char* cls : {"TkxButton", "TkxHudButton", "TkxCheckBox", "TkxTrack", "TkxScrollBar", "TkxListBox",
                          "TkxTextBox", "TkxPopupBox", "TkxLabel", "TkxHudCheckBox", "TkxThumb", "TkxListBoxItem"}) {
    const std::string derived = std::string(cls).substr(3) + "style";
    EXPECT_NE(FindByName(s.root, derived), nullptr) << derived;
  }
}

TEST_F(DefaultStyleTest, PartsExistWithTheirClasses) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  for (const StyleEntry& e : Entries()) {
    TkxObject* style = FindByName(s.root, e.name);
    ASSERT_NE(style, nullptr) << e.name;
    for (const auto& [part, cls] : e.parts) {
      TkxObject* p = style->FindStylePart(part);
      ASSERT_NE(p, nullptr) << e.name << ": " << part;
      const TClassInfo* want = GetClass(cls);
      ASSERT_NE(want, nullptr) << cls;
      EXPECT_TRUE(p->InheritsFrom(*want)) << e.name << ": " << part << " is a " << p->ClassName();
    }
  }
}

// Walks a style: animations and effects belong to the nearest control above them inside the
// style (a control instance in a style gets a style of its own), else to the style's control.
void CheckTriggers(TkxObject* O, const TClassInfo& Control, const std::string& Style) {
  for (int i = 0; i < O->ChildCount(); ++i) {
    TkxObject* c = O->ChildAt(i);
    std::string trigger;
    if (auto* a = dynamic_cast<TkxAnimation*>(c)) {
      trigger = a->Trigger();
      const std::string path = GetPropValue(a, "PropertyName").AsString();
      EXPECT_TRUE(ResolvePropPath(O, path)) << Style << ": the path " << path << " does not resolve";
    } else if (auto* f = dynamic_cast<TkxEffect*>(c)) {
      trigger = f->Trigger();
    }
    std::string rest = trigger;
    while (!rest.empty()) {
      const std::size_t semi = rest.find(';');
      const std::string cond = rest.substr(0, semi);
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
      const std::string prop = cond.substr(0, cond.find('='));
      const TPropInfo* p = Control.FindProperty(prop);
      EXPECT_TRUE(p && p->Kind() == TPropKind::pkBoolean)
          << Style << ": " << prop << " is not a published Boolean of " << Control.Name();
    }
    const bool control = dynamic_cast<TkxControl*>(c) != nullptr;
    CheckTriggers(c, control ? c->ClassInfo() : Control, Style);
  }
}

TEST_F(DefaultStyleTest, AnimationsResolveAndTriggersNameBooleans) {
  StrictRead s;
  ASSERT_NE(s.root, nullptr);
  for (const StyleEntry& e : Entries()) {
    TkxObject* style = FindByName(s.root, e.name);
    ASSERT_NE(style, nullptr);
    const TClassInfo* cls = GetClass(e.control);
    ASSERT_NE(cls, nullptr);
    CheckTriggers(style, *cls, e.name);
  }
}

}  // namespace
}  // namespace kx::test
