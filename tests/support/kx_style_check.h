/*
 * Loads a linked-in style as a component tree and holds it against tables of expected styles. A
 * test builds a StrictStyleRead, checks its error list, then passes its root with one of the entry
 * tables to the two Expect walks. Both walks look styles up by name among the root's direct
 * children and report through gtest, and a missing style does not stop the rest from being
 * checked. The tables are built once and handed out by const reference. The root can be null after
 * a failed read, and the walks use it unchecked, so a test has to rule that out first.
 */
#pragma once
// Checks shared by the tests of linked-in style trees (the built-in default style, the program's
// skin): a strict reader that records every error the tree reader would otherwise skip, the
// table of the styles the controls look up with their parts, and the walks that check parts,
// animation paths and triggers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kx_animation.h"
#include "kx_class_registry.h"
#include "kx_component_stream.h"
#include "kx_control.h"
#include "kx_effect.h"
#include "kx_filer.h"
#include "kx_resources.h"
#include "kx_rtti.h"
#include "kx_streaming.h"

namespace kx::test {

// Reads the linked-in style (Name, Type) with hooks that blank names and record every error
// the reader would otherwise skip.
struct StrictStyleRead {
  // Passed as the owner when the root is created. The root below is a plain pointer, so a test
  // should keep this struct alive for as long as it uses the tree.
  TOwnedPtr<TComponent> owner = CreateUnique<TComponent>();
  // Null when the root class is not registered, and also when the created component is not a
  // TkxObject, because the cast then yields null.
  TkxObject* root = nullptr;
  // The messages in the order they arose. An unregistered root class gives exactly one, because
  // the constructor returns before the tree is read.
  std::vector<std::string> errors;

  // Converts the text form to binary in memory and goes over that binary twice: a first reader
  // learns the root's class, so that an instance can be made, and a second one fills the instance.
  StrictStyleRead(const std::string& Name, const std::string& Type) {
    TResourceStream text(Name, Type);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    // The conversion has just written to this stream, so it has to be rewound before anything is
    // read from it.
    binary.SetPosition(0);
    // This reader serves just to learn the class. The root's name comes along with it and is not
    // used.
    TReader peek(binary);
    std::string cls, name;
    peek.PeekRootComponent(cls, name);
    // The class is looked up by the name found in the stream, so whatever registers the style's
    // classes has to have run before this struct is built.
    const TClassInfo* info = GetClass(cls);
    if (!info) {
      errors.push_back("root class " + cls + " is not registered");
      // Without a class there is no instance to read into. The root stays null and the recorded
      // message tells the test why.
      return;
    }
    root = dynamic_cast<TkxObject*>(info->CreateComponent(owner.get()));
    // The peek moved the position of the shared stream. The second reader must start again at the
    // first byte to see the whole root.
    binary.SetPosition(0);
    TReader reader(binary);
    // Name here is the component's name, passed by reference, and hides the constructor's
    // parameter of the same name. Clearing it leaves the components unnamed, which the lookup
    // below does not mind since it goes by ResourceName.
    reader.OnSetName = [](TReader&, TComponent*, std::string& Name) { Name.clear(); };
    // Setting Handled lets the reading go on after an error, so one run collects the later errors
    // too instead of ending at the first.
    reader.OnError = [this](TReader&, const std::string& Message, bool& Handled) {
      errors.push_back(Message);
      Handled = true;
    };
    // Both hooks must be in place before this call, as it is here that the names and errors come
    // up.
    reader.ReadRootComponent(root);
  }
};

// The top-level style of Root named Name (ASCII case-insensitive), or null.
inline TkxObject* FindStyleByName(TkxObject* Root, const std::string& Name) {
  // Looks at direct children alone, so a part deeper in a style that happens to share the name is
  // not taken for a style. With duplicates the first child wins. The table's "hudSizeGripStyle"
  // also matches a child named "hudsizegripstyle".
  for (int i = 0; i < Root->ChildCount(); ++i)
    if (SameName(Root->ChildAt(i)->ResourceName(), Name)) return Root->ChildAt(i);
  return nullptr;
}

// Keeps the children's order, their exact spelling, and any empty or repeated names, so a test can
// compare the result with a table entry by entry. Unlike FindStyleByName, such a comparison sees
// differences in case.
inline std::vector<std::string> TopLevelStyleNames(TkxObject* Root) {
  std::vector<std::string> names;
  for (int i = 0; i < Root->ChildCount(); ++i) names.push_back(Root->ChildAt(i)->ResourceName());
  return names;
}

// A style, the control class whose published Booleans its triggers may name, and the parts
// that class looks up with the class each part is cast to.
struct StyleEntry {
  // The three members hold pointers to string literals, which live as long as the program, so an
  // entry can be copied freely, as DefaultStyleEntries does.
  const char* name;
  // Looked up with GetClass when the triggers are checked. It need not be registered: the check of
  // the parts does not use it.
  const char* control;
  // Pairs of part name and class. The class may be a base of the real one, since the check accepts
  // descendants. An empty list means that just the style's presence is checked.
  std::vector<std::pair<const char*, const char*>> parts;
};

// The styles of the controls this library builds, in the default style's order.
inline const std::vector<StyleEntry>& ControlStyleEntries() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends. Several styles may name one control and still differ in their parts:
  // "thumbbarstyle" wants a TkxRectangle as its background, "hudthumbbarstyle" a TkxEllipse.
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

// The styles of the built-in default style beyond those the program's skin also holds, with the
// class that selects each one (a class that does not exist yet only skips the trigger check).
// The expander button's triggers are matched against the expander's properties.
inline const std::vector<StyleEntry>& FurtherDefaultStyleEntries() {
  // A style belongs in one of the two tables, not in both: DefaultStyleEntries takes each match it
  // finds, so a name held by both would come out twice there.
  static const std::vector<StyleEntry> entries = {
      {"toolpathbuttonstyle", "TkxToolPathButton", {{"text", "TkxText"}, {"pathowner", "TkxLayout"}, {"path", "TkxPath"}}},
      {"statusbarstyle", "TkxStatusBar", {{"sizegrip", "TkxSizeGrip"}}},
      {"hudstatusbarstyle", "TkxHudStatusBar", {{"sizegrip", "TkxSizeGrip"}}},
      {"expanderstyle", "TkxExpander", {{"text", "TkxText"}}},
      {"groupboxstyle", "TkxGroupBox", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"hudgroupboxstyle", "TkxHudGroupBox", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"pathbuttonstyle", "TkxPathButton", {{"background", "TkxRectangle"}, {"text", "TkxText"}, {"pathowner", "TkxLayout"}, {"path", "TkxPath"}}},
      {"anglebuttonstyle", "TkxAngleButton", {{"background", "TkxEllipse"}, {"tick", "TkxLayout"}, {"text", "TkxText"}, {"tracktext", "TkxText"}}},
      {"hudanglebuttonstyle", "TkxHudAngleButton", {{"background", "TkxEllipse"}, {"tick", "TkxLayout"}}},
      {"splitterstyle", "TkxSplitter", {{"background", "TkxEllipse"}}},
      {"numberboxstyle", "TkxNumberBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
      {"hudnumberboxstyle", "TkxHudNumberBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
      {"inspectoreditstyle", "TkxTextBox", {{"background", "TkxRectangle"}, {"foreground", "TkxBrushObject"}, {"content", "TkxContent"}}},
      {"memostyle",
       "TkxMemo",
       {{"background", "TkxRectangle"}, {"content", "TkxContent"}, {"foreground", "TkxBrushObject"},
        {"vscrollbar", "TkxScrollBar"}, {"hscrollbar", "TkxScrollBar"}}},
      {"hudmemostyle",
       "TkxHudMemo",
       {{"background", "TkxRectangle"}, {"content", "TkxContent"}, {"foreground", "TkxBrushObject"},
        {"vscrollbar", "TkxScrollBar"}, {"hscrollbar", "TkxScrollBar"}}},
      {"inspectorpopupboxstyle", "TkxPopupBox", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"valuelabelstyle", "TkxValueLabel", {{"text", "TkxText"}}},
      {"listboxtextstyle", "TkxTextControl", {{"text", "TkxText"}}},
      {"comboboxtextstyle", "TkxTextControl", {{"text", "TkxText"}}},
      {"combolistboxstyle", "TkxComboListBox", {{"background", "TkxRectangle"}, {"vscrollbar", "TkxScrollBar"}, {"selection", "TkxListBoxSelection"}}},
      {"hudcombolistboxstyle", "TkxComboListBox", {{"background", "TkxRectangle"}, {"vscrollbar", "TkxScrollBar"}, {"selection", "TkxListBoxSelection"}}},
      {"hudcombolistboxselectionstyle", "TkxListBoxSelection", {}},
      {"imagelistboxitemstyle", "TkxImageListBoxItem", {{"textborder", "TkxRectangle"}, {"text", "TkxText"}}},
      {"radiobuttonstyle", "TkxRadioButton", {{"background", "TkxEllipse"}, {"checkmark", "TkxEllipse"}, {"text", "TkxText"}}},
      {"hudradiobuttonstyle", "TkxHudRadioButton", {{"background", "TkxEllipse"}, {"checkmark", "TkxEllipse"}, {"text", "TkxText"}}},
      {"progressbarstyle", "TkxProgressBar", {{"track", "TkxRectangle"}, {"hindicator", "TkxRectangle"}, {"vindicator", "TkxRectangle"}}},
      {"sizegripstyle", "TkxSizeGrip", {}},
      {"hudSizeGripStyle", "TkxHudSizeGrip", {}},
      {"comboboxstyle", "TkxComboBox", {{"background", "TkxRectangle"}, {"content", "TkxContent"}}},
      {"hudcomboboxstyle", "TkxHudComboBox", {{"background", "TkxRectangle"}, {"content", "TkxContent"}}},
      {"inspectorcomboboxstyle", "TkxComboBox", {{"background", "TkxRectangle"}, {"content", "TkxContent"}}},
      {"iphonebuttonstyle", "TkxIPhoneButton", {{"background", "TkxRectangle"}, {"image", "TkxImage"}, {"text", "TkxText"}}},
      {"CloseButtonStyle", "TkxCloseButton", {}},
      {"hudCloseButtonStyle", "TkxHudCloseButton", {}},
      {"ExpanderButtonStyle", "TkxExpander", {}},
      {"treeviewstyle", "TkxTreeView", {{"background", "TkxRectangle"}}},
      {"treeviewitemstyle", "TkxTreeViewItem", {{"text", "TkxText"}}},
      {"treeviewselectionstyle", "TkxTreeViewSelection", {}},
      {"treeviewexpanderbuttonstyle", "TkxExpander", {}},
      {"inspectorstyle", "TkxInspector", {{"background", "TkxRectangle"}}},
      {"inspectorbuttonstyle", "TkxButton", {{"background", "TkxRectangle"}, {"text", "TkxText"}}},
      {"windowstyle", "TkxWindow", {{"text", "TkxText"}, {"close", "TkxCloseButton"}, {"sizegrip", "TkxSizeGrip"}}},
      {"layerwindowstyle", "TkxLayerWindow", {{"text", "TkxText"}}},
      {"hudwindowstyle",
       "TkxHudWindow",
       {{"back", "TkxRectangle"}, {"shadow", "TkxImage"}, {"caption", "TkxRectangle"}, {"stroke", "TkxRectangle"},
        {"close", "TkxCloseButton"}, {"text", "TkxText"}, {"sizegrip", "TkxSizeGrip"}}},
      {"grad", "TkxControl", {}},
      {"droptargetstyle", "TkxDropTarget", {{"text", "TkxText"}}},
      {"iconconfirmation", "TkxImage", {}},
      {"iconinformation", "TkxImage", {}},
      {"iconwarning", "TkxImage", {}},
      {"iconerror", "TkxImage", {}},
  };
  return entries;
}

// Every style of the built-in default style, in its order.
inline const std::vector<StyleEntry>& DefaultStyleEntries() {
  // Merges the two tables once, in the order of the names listed here. Neither table has that
  // order by itself, because the further styles are scattered between the shared ones.
  static const std::vector<StyleEntry> all = [] {
    // A new style needs a line here as well as an entry in one of the tables. An entry whose name
    // is not listed never reaches the merged result.
    static const char* const order[] = {
        "messagepopupstyle", "toolbuttonstyle", "toolpathbuttonstyle", "backgroundstyle", "panelstyle",
        "toolbarstyle", "hudpanelstyle", "statusbarstyle", "hudstatusbarstyle", "expanderstyle", "groupboxstyle",
        "hudgroupboxstyle", "buttonstyle", "hudbuttonstyle", "speedbuttonstyle", "bitmapbuttonstyle",
        "pathbuttonstyle", "anglebuttonstyle", "hudanglebuttonstyle", "splitterstyle", "trackbarstyle",
        "hudtrackbarstyle", "trackstyle", "hudtrackstyle", "thumbstyle", "thumbbarstyle", "hudthumbbarstyle",
        "hudhthumbstyle", "hudvthumbstyle", "scrollbarhtrackstyle", "scrollbarvtrackstyle",
        "hudscrollbarhtrackstyle", "hudscrollbarvtrackstyle", "scrollbarleftbutton", "scrollbarrightbutton",
        "scrollbartopbutton", "scrollbarbottombutton", "hudscrollbarleftbutton", "hudscrollbarrightbutton",
        "hudscrollbartopbutton", "hudscrollbarbottombutton", "scrollbarstyle", "hudscrollbarstyle",
        "textboxstyle", "hudtextboxstyle", "numberboxstyle", "hudnumberboxstyle", "inspectoreditstyle",
        "memostyle", "hudmemostyle", "popupboxstyle", "hudpopupboxstyle", "inspectorpopupboxstyle", "labelstyle",
        "hudlabelstyle", "valuelabelstyle", "listboxtextstyle", "comboboxtextstyle", "listboxstyle",
        "combolistboxstyle", "hudcombolistboxstyle", "hudlistboxstyle", "listboxitemstyle",
        "hudlistboxitemstyle", "listboxselectionstyle", "hudlistboxselectionstyle",
        "hudcombolistboxselectionstyle", "imagelistboxitemstyle", "tabitemstyle", "hudtabitemstyle",
        "tabcontrolstyle", "hudtabcontrolstyle", "checkboxstyle", "hudcheckboxstyle", "radiobuttonstyle",
        "hudradiobuttonstyle", "progressbarstyle", "sizegripstyle", "hudSizeGripStyle", "comboboxstyle",
        "hudcomboboxstyle", "inspectorcomboboxstyle", "iphonebuttonstyle", "CloseButtonStyle",
        "hudCloseButtonStyle", "ExpanderButtonStyle", "treeviewstyle", "treeviewitemstyle",
        "treeviewselectionstyle", "treeviewexpanderbuttonstyle", "inspectorstyle", "inspectorbuttonstyle",
        "windowstyle", "layerwindowstyle", "hudwindowstyle", "grad", "droptargetstyle", "iconconfirmation",
        "iconinformation", "iconwarning", "iconerror"};
    std::vector<StyleEntry> v;
    // A listed name that matches no entry adds nothing and raises no error, so a misspelling shows
    // up just as a shorter result. Case counts here, unlike in FindStyleByName: "CloseButtonStyle"
    // must be spelled the same in both places.
    for (const char* name : order) {
      // Goes through pointers to the tables so that they are not copied; the matching entries
      // themselves are. The name is wrapped in a std::string because comparing two char pointers
      // would compare addresses, not text.
      for (const auto* list : {&ControlStyleEntries(), &FurtherDefaultStyleEntries()})
        for (const StyleEntry& e : *list)
          if (std::string(e.name) == name) v.push_back(e);
    }
    return v;
  }();
  return all;
}

// Every entry exists below Root, and each part is found with the class it is cast to.
inline void ExpectStylePartsWithTheirClasses(TkxObject* Root, const std::vector<StyleEntry>& Entries) {
  // For "buttonstyle" this finds the style, asks it for "background" and "text", and expects a
  // TkxRectangle and a TkxText. A missing style or part is reported and the walk moves on, so one
  // run lists the gaps together.
  for (const StyleEntry& e : Entries) {
    TkxObject* style = FindStyleByName(Root, e.name);
    if (!style) {
      ADD_FAILURE() << e.name << " is missing";
      continue;
    }
    for (const auto& [part, cls] : e.parts) {
      // The search starts from the style itself, so equal part names in different styles do not
      // get mixed up.
      TkxObject* p = style->FindStylePart(part);
      if (!p) {
        ADD_FAILURE() << e.name << ": no part " << part;
        continue;
      }
      const TClassInfo* want = GetClass(cls);
      // Unlike the other checks this one is fatal: it returns from the function and leaves the
      // remaining entries unchecked. It guards the dereference in the next check.
      ASSERT_NE(want, nullptr) << cls;
      // A descendant of the wanted class passes too, because a cast to the wanted class works on
      // it just as well.
      EXPECT_TRUE(p->InheritsFrom(*want)) << e.name << ": " << part << " is a " << p->ClassName();
    }
  }
}

// Walks a style: animations and effects belong to the nearest control above them inside the
// style (a control instance in a style gets a style of its own), else to the style's control.
inline void ExpectTriggersNameBooleans(TkxObject* O, const TClassInfo& Control, const std::string& Style,
                                       bool CheckBooleans = true) {
  for (int i = 0; i < O->ChildCount(); ++i) {
    TkxObject* c = O->ChildAt(i);
    std::string trigger;
    if (auto* a = dynamic_cast<TkxAnimation*>(c)) {
      trigger = a->Trigger();
      // The path is read through the published property by its name. It is resolved against O, the
      // animation's parent, because that is the object the animation changes.
      const std::string path = GetPropValue(a, "PropertyName").AsString();
      EXPECT_TRUE(ResolvePropPath(O, path)) << Style << ": the path " << path << " does not resolve";
    } else if (auto* f = dynamic_cast<TkxEffect*>(c)) {
      // Effects carry a trigger but no property path, so they skip the path check and share the
      // trigger check below.
      trigger = f->Trigger();
    }
    std::string rest = trigger;
    // Splits conditions at semicolons. "IsMouseOver=true;IsFocused=false" gives the names
    // IsMouseOver and then IsFocused. An empty trigger skips the loop, and one trailing semicolon
    // leaves nothing over and ends it.
    while (!rest.empty()) {
      const std::size_t semi = rest.find(';');
      // For the last condition semi is npos, and substr then takes everything that is left.
      const std::string cond = rest.substr(0, semi);
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
      // The value after the equals sign is not looked at, and a condition without one is taken
      // whole as the name. Spaces are not trimmed, so a blank after a semicolon becomes part of
      // the name.
      const std::string prop = cond.substr(0, cond.find('='));
      const TPropInfo* p = Control.FindProperty(prop);
      if (CheckBooleans) {
        // Testing p first keeps an unknown property from being dereferenced; it fails the
        // expectation just as a property of another kind does.
        EXPECT_TRUE(p && p->Kind() == TPropKind::pkBoolean)
            << Style << ": " << prop << " is not a published Boolean of " << Control.Name();
      }
    }
    // A nested control becomes the new reference for everything below it. Under a TkxButton inside
    // "scrollbarstyle" the triggers are matched against the button's own class, while those beside
    // it are still matched against TkxScrollBar.
    const bool control = dynamic_cast<TkxControl*>(c) != nullptr;
    // Checking is switched on again below a nested control even if it was off above, since the
    // class of a live instance is known. Other children pass both settings down unchanged.
    ExpectTriggersNameBooleans(c, control ? c->ClassInfo() : Control, Style, control || CheckBooleans);
  }
}

// Starts one walk per entry at the style's root. The class comes from the table even where that
// root is a control itself, because the triggers at that level are meant for the control that uses
// the style.
inline void ExpectAnimationsResolveAndTriggersNameBooleans(TkxObject* Root, const std::vector<StyleEntry>& Entries) {
  for (const StyleEntry& e : Entries) {
    TkxObject* style = FindStyleByName(Root, e.name);
    if (!style) {
      ADD_FAILURE() << e.name << " is missing";
      continue;
    }
    // A control class not built yet: the animation paths are still checked, against any
    // control's Booleans.
    const TClassInfo* cls = GetClass(e.control);
    // The fallback class merely fills the reference parameter; the last argument turns its Boolean
    // check off. Controls nested in such a style are still checked against their own classes.
    ExpectTriggersNameBooleans(style, cls ? *cls : TkxControl::StaticClassInfo(), e.name, cls != nullptr);
  }
}

}  // namespace kx::test
