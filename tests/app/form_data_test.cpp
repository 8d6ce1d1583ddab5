/*
 * Checks the form and skin text built into the program without opening a window. The form tests
 * fetch the "TfrmMain" text with ResourceText and pass it to ListForm, which sends it through the
 * binary form and back, then lists component classes and handler names to compare with tables. The
 * last test instead builds live objects from the "kxResources2" skin and looks up style parts by
 * name. Each test calls RegisterFormData first, so each can run alone in its process.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "form_data.h"
#include "kx_component_stream.h"
#include "kx_layouts.h"
#include "kx_resources.h"
#include "kx_scene.h"
#include "kx_shapes.h"
#include "kx_streams.h"

namespace {

// The form data converted to binary and back: it parses, and what it declares can be listed.
struct FormListing {
  std::map<std::string, std::string> Classes;  // component name -> class
  std::set<std::string> Handlers;               // every bound handler name
};

// Scans the converted text line by line and ignores nesting, so components at all depths land in
// one flat map. A component name that occurs twice keeps the class read last.
FormListing ListForm(const std::string& Text) {
  kx::TStringStream text(Text);
  kx::TMemoryStream binary;
  kx::ObjectTextToBinary(text, binary);
  // Writing left the position at the end; without the rewind the conversion back would start
  // reading there.
  binary.Seek(0, kx::TSeekOrigin::soBeginning);
  kx::TStringStream back;
  kx::ObjectBinaryToText(binary, back);
  FormListing out;
  std::istringstream lines(back.DataString());
  for (std::string line; std::getline(lines, line);) {
    // std::getline splits at the line feed only, so a carriage return would otherwise stay on the
    // class or handler name and break the comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    line = line.substr(start);
    if (line.rfind("object ", 0) == 0) {
      // For "object btnLoad: TkxToolButton" the colon is at 14: seven characters from 7 give the
      // name, and the rest from 16 gives the class. An object line without ": " is skipped.
      const auto colon = line.find(": ");
      if (colon != std::string::npos) out.Classes[line.substr(7, colon - 7)] = line.substr(colon + 2);
    } else if (line.rfind("On", 0) == 0) {
      // "OnClick = btnLoadClick" has " = " at 7, so the name starts at 10. The component and event
      // are dropped, and a handler bound several times is stored once.
      const auto eq = line.find(" = ");
      if (eq != std::string::npos) out.Handlers.insert(line.substr(eq + 3));
    }
  }
  return out;
}

// Copies exactly Size bytes, so the data needs no terminating zero. A resource that is not found
// gives an empty string.
std::string ResourceText(const char* Name, const char* Type) {
  kx::TResourceData data;
  if (!kx::FindResource(Name, Type, data)) return {};
  return std::string(reinterpret_cast<const char*>(data.Data), data.Size);
}

TEST(FormData, MainWindowHoldsEveryComponentWithItsClass) {
  vellumark::RegisterFormData();
  const std::string text = ResourceText("TfrmMain", "FORMDATA");
  ASSERT_FALSE(text.empty());
  const FormListing form = ListForm(text);
  const std::map<std::string, std::string> expected{
      {"frmMain", "TfrmMain"},          {"kxScene1", "TkxScene"},        {"kxResources1", "TkxResources"},
      {"kxResources2", "TkxResources"}, {"ToolBar1", "TkxToolBar"},      {"btnLoad", "TkxToolButton"},
      {"ProcessLayout", "TkxControl"},  {"btnSave", "TkxToolButton"},    {"popupFormat", "TkxPopupBox"},
      {"btnAbout", "TkxToolButton"},    {"BitmapButton1", "TkxToolButton"}, {"layoutControls", "TkxControl"},
      {"toolLayer", "TkxLayout"},       {"Layout1", "TkxLayout"},        {"btnFit", "TkxSpeedButton"},
      {"btnOriginal", "TkxSpeedButton"}, {"btnZoomOut", "TkxSpeedButton"}, {"labelScale", "TkxPopupBox"},
      {"btnZoomIn", "TkxSpeedButton"},  {"btnFlipVert", "TkxSpeedButton"}, {"btnFlipHorz", "TkxSpeedButton"},
      {"btnRotateLeft", "TkxSpeedButton"}, {"btnRotateRight", "TkxSpeedButton"}, {"scrollSource", "TkxScrollBox"},
      {"imageSource", "TkxImage"},      {"selectionSource", "TkxSelection"}, {"iconPanel", "TkxPanel"},
      {"listStyleOwner", "TkxLayout"},  {"listStyle", "TkxHorzListBox"}, {"btnAddStyle", "TkxButton"},
      {"btnDeleteStyle", "TkxButton"},  {"labelVersion", "TkxLabel"},    {"layoutAbout", "TkxRectangle"},
      {"btnOkAbout", "TkxButton"},      {"OpenDialog", "TOpenDialog"},   {"icnsSave", "TSaveDialog"},
      {"icoSave", "TSaveDialog"},       {"pngSave", "TSaveDialog"},      {"iconCurrentRect", "TkxRectangle"},
      {"iconAllSizes", "TkxLabel"},     {"Image2", "TkxImage"},          {"checkAllSizes", "TkxCheckBox"},
  };
  // Checks one way: a component in the form but not in this table does not fail the test.
  for (const auto& [name, cls] : expected) {
    const auto it = form.Classes.find(name);
    // Must be an ASSERT, as the next line dereferences the iterator.
    ASSERT_NE(it, form.Classes.end()) << name << " is missing";
    EXPECT_EQ(it->second, cls) << name;
  }
  for (const char* n : {"16", "32", "48", "64", "128", "256"}) {
    // A missing name makes at() throw, which GoogleTest reports as a failure of this test.
    EXPECT_EQ(form.Classes.at(std::string("icon") + n), "TkxLabel");
    EXPECT_EQ(form.Classes.at(std::string("image") + n), "TkxImage");
    EXPECT_EQ(form.Classes.at(std::string("check") + n), "TkxCheckBox");
  }
}

TEST(FormData, MainWindowBindsEveryHandler) {
  vellumark::RegisterFormData();
  const FormListing form = ListForm(ResourceText("TfrmMain", "FORMDATA"));
  for (const char* h :
       {"FormCreate", "FormDestroy", "btnLoadClick", "btnFitClick", "btnOriginalClick", "btnZoomOutClick",
        "btnZoomInClick", "labelScaleChange", "btnFlipVertClick", "btnFlipHorzClick", "btnRotateRightClick",
        "btnRotateLeftClick", "btnAboutClick", "btnOkAboutClick", "scrollSourceDragOver", "scrollSourceDragDrop",
        "BitmapButton1Click", "Label2Click", "Label5MouseUp", "selectionSourceChange", "selectionSourceTrack",
        "listStyleChange",
        "image64MouseUp", "checkAllSizesChange", "btnAddStyleClick", "btnDeleteStyleClick", "btnSaveClick",
        "image256DragOver", "image256DragDrop"})
    EXPECT_TRUE(form.Handlers.count(h)) << h << " is bound nowhere";
}

TEST(FormData, ContainerStyleHasItsTextPart) {
  vellumark::RegisterFormData();
  // The classes named in the skin text are registered before ReadObjectTree builds objects from
  // it.
  kx::InitializeSceneUnit();
  kx::RegisterShapeClasses();
  kx::RegisterLayoutClasses();
  const std::string text = vellumark::SkinText("kxResources2");
  ASSERT_FALSE(text.empty());
  kx::TStringStream stream(text);
  kx::TkxObject* root = kx::ReadObjectTree(nullptr, stream);
  ASSERT_NE(root, nullptr);
  kx::TkxObject* container = root->FindStylePart("container");
  ASSERT_NE(container, nullptr);
  // Searched from the container, not the root, so a "TEXT" part elsewhere in the skin does not
  // count.
  EXPECT_NE(container->FindStylePart("TEXT"), nullptr);
  // The test owns the tree; container points into it and must not be used afterwards.
  root->Free();
}

}  // namespace
