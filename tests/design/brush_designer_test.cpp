// The brush designer read from its form data: each tab giving its brush style, the number,
// hex, quad and angle controls giving the brush they show, named brushes made and chosen, the
// designer letting go of what it edits when that goes, and the modal brush dialog with the
// colour and gradient editors built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../controls/kx_scene_window.h"
#include "kx_bitmap.h"
#include "kx_design_startup.h"
#include "kx_dialog_hook.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_property_editors.h"
#include "kx_rtti.h"
#include "kx_shape.h"

namespace {

using kx::TkxBrush;
using kx::TkxBrushDesign;
using kx::TkxBrushStyle;

// Typed into a number or text box and committed, as Enter does.
void Enter(kx::TkxTextBox* Box, const std::u16string& Text) {
  Box->SetText(Text);
  Box->Change();
}

class BrushDesigner : public kx_test::GtkTest {
protected:
  void SetUp() override {
    kx::test::StartDesignWindows();
    window = std::make_unique<kx::test::TSceneWindow>(700, 10, 200, 200);
    rect = window->Add<kx::TkxRectangle>(20, 20, 100, 80);
    rect->Fill()->SetSolidColor(0xFF204060);
    window->Form->Show();
    ASSERT_TRUE(kx_test::PumpUntil([&] { return kx_test::WindowOf(*window->Host) != nullptr; }));
  }
  void TearDown() override {
    if (TkxBrushDesign* d = kx::ActiveBrushDesigner()) d->Free();
    window.reset();
    kx_test::GtkTest::TearDown();
  }
  // The designer on the rectangle's fill.
  TkxBrushDesign& EditFill() {
    kx::EditObjectBrush(rect->Fill(), rect);
    TkxBrushDesign* d = kx::ActiveBrushDesigner();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  static void ChooseTab(TkxBrushDesign& D, kx::TkxTabItem* Tab) { D.brushTabControl->SetItemIndex(Tab->Index()); }

  std::unique_ptr<kx::test::TSceneWindow> window;
  kx::TkxRectangle* rect = nullptr;
};

TEST_F(BrushDesigner, ReadsItsFormData) {
  TkxBrushDesign& d = EditFill();
  EXPECT_EQ(d.Caption(), u"Brush Designer");
  EXPECT_EQ(d.Width(), 350);
  EXPECT_EQ(d.Height(), 461);
  EXPECT_EQ(d.BorderStyle(), kx::TFormBorderStyle::bsNone);
  EXPECT_EQ(d.HudWindow1->Text(), u"Brush Designer");
  EXPECT_EQ(d.gradAngle->Value(), -90.0f);
  EXPECT_EQ(d.gradAngle->Frequency(), 5.0f);
  EXPECT_EQ(d.gradKind->Items()->Count(), 2);
  EXPECT_EQ(d.tileModeList->Items()->Count(), 3);
  EXPECT_FALSE(d.btnOK->Visible());
  EXPECT_FALSE(d.btnCancel->Visible());
  EXPECT_TRUE(d.Visible());
}

// The rectangle's two brushes are listed; its fill is edited first, and choosing the stroke edits
// that instead.
TEST_F(BrushDesigner, ListsTheObjectsBrushes) {
  kx::EditObjectBrush(rect, nullptr);
  TkxBrushDesign& d = *kx::ActiveBrushDesigner();
  EXPECT_EQ(d.EditedBrush(), nullptr);
  ASSERT_EQ(d.brushList->Count(), 2);
  EXPECT_EQ(d.brushList->Height(), 4 + 2 * 23.0f);
  d.brushList->SetItemIndex(1);
  EXPECT_EQ(d.EditedBrush(), rect->Stroke());
  d.brushList->SetItemIndex(0);
  EXPECT_EQ(d.EditedBrush(), rect->Fill());
  EXPECT_EQ(d.brushTabControl->ItemByIndex(d.brushTabControl->ItemIndex()), d.tabSolid);
  EXPECT_EQ(d.textSolidR->Value(), 0x20);
  EXPECT_EQ(d.textSolidHex->Text(), u"#FF204060");

  kx::EditObjectBrush(nullptr, nullptr);
  EXPECT_EQ(kx::ActiveBrushDesigner(), &d);
  EXPECT_EQ(d.brushList->Count(), 0);
  EXPECT_EQ(d.EditedBrush(), nullptr);
}

TEST_F(BrushDesigner, EachTabGivesItsStyle) {
  TkxBrushDesign& d = EditFill();
  struct Case {
    kx::TkxTabItem* Tab;
    TkxBrushStyle Style;
    bool MakeResource;
  };
  for (const Case& c : {Case{d.tabGradient, TkxBrushStyle::kxBrushGradient, true},
                        Case{d.tabBitmap, TkxBrushStyle::kxBrushBitmap, true},
                        Case{d.tabRes, TkxBrushStyle::kxBrushResource, false},
                        Case{d.tabNone, TkxBrushStyle::kxBrushNone, false},
                        Case{d.tabSolid, TkxBrushStyle::kxBrushSolid, true}}) {
    SCOPED_TRACE(kx::Utf16ToUtf8(c.Tab->Text()));
    ChooseTab(d, c.Tab);
    EXPECT_EQ(rect->Fill()->Style(), c.Style);
    EXPECT_EQ(d.btnMakeRes->Visible(), c.MakeResource);
  }
}

// The four boxes and the hex text give exactly the colour they show; a hex text that names no
// colour leaves the brush as it was. The rectangle paints the new colour.
TEST_F(BrushDesigner, SolidBoxesGiveTheColour) {
  TkxBrushDesign& d = EditFill();
  d.textSolidR->SetValue(0x12);
  d.textSolidG->SetValue(0x34);
  d.textSolidB->SetValue(0x56);
  Enter(d.textSolidA, u"200");
  EXPECT_EQ(rect->Fill()->SolidColor(), 0xC8123456u);
  EXPECT_EQ(d.textSolidHex->Text(), u"#C8123456");

  Enter(d.textSolidHex, u"#FF0A0B0C");
  EXPECT_EQ(rect->Fill()->SolidColor(), 0xFF0A0B0Cu);
  EXPECT_EQ(d.textSolidG->Value(), 0x0B);
  Enter(d.textSolidHex, u"not a colour");
  EXPECT_EQ(rect->Fill()->SolidColor(), 0xFF0A0B0Cu);

  kx::TkxBitmap painted;
  painted.SetSize(100, 80);
  painted.Clear(0);
  rect->PaintTo(painted.Canvas(), kx::RectOf(0, 0, 100, 80));
  EXPECT_EQ(painted.Scanline(40)[50], 0xFF0A0B0Cu) << std::hex << painted.Scanline(40)[50];
}

// A brush loaded in another style and switched to Solid shows its own colour in the boxes, the
// hex text and the swatch alike, and keeps that colour.
TEST_F(BrushDesigner, SwitchingToSolidShowsTheBrushsColour) {
  for (TkxBrushStyle from : {TkxBrushStyle::kxBrushNone, TkxBrushStyle::kxBrushBitmap}) {
    SCOPED_TRACE(int(from));
    if (TkxBrushDesign* old = kx::ActiveBrushDesigner()) old->Free();
    rect->Fill()->SetStyle(from);
    rect->Fill()->SetSolidColor(0xFFE0E0E0);
    TkxBrushDesign& d = EditFill();
    ChooseTab(d, d.tabSolid);
    EXPECT_EQ(rect->Fill()->Style(), TkxBrushStyle::kxBrushSolid);
    EXPECT_EQ(rect->Fill()->SolidColor(), 0xFFE0E0E0u);
    EXPECT_EQ(d.textSolidR->Value(), 0xE0);
    EXPECT_EQ(d.textSolidG->Value(), 0xE0);
    EXPECT_EQ(d.textSolidB->Value(), 0xE0);
    EXPECT_EQ(d.textSolidA->Value(), 0xFF);
    EXPECT_EQ(d.textSolidHex->Text(), u"#FFE0E0E0");
    EXPECT_EQ(d.solidColorRect->GetColor(), 0xFFE0E0E0u) << std::hex << d.solidColorRect->GetColor();
  }
}

// Moving in the quad keeps the brush's alpha and takes the quad's colour.
TEST_F(BrushDesigner, QuadGivesItsColourUnderTheBrushAlpha) {
  rect->Fill()->SetSolidColor(0x80000000);
  TkxBrushDesign& d = EditFill();
  d.solidQuad->SetHue(0);
  d.solidQuad->SetSat(1);
  d.solidQuad->SetLum(0.5f);
  EXPECT_EQ(rect->Fill()->SolidColor(), 0x80FF0000u);
  EXPECT_EQ(d.textSolidR->Value(), 255);
  EXPECT_EQ(d.textSolidA->Value(), 128);
  EXPECT_NEAR(d.solidQuad->Alpha(), 128 / 255.0f, 1e-6);
}

// The angle button lays the gradient's line through the centre.
TEST_F(BrushDesigner, AngleGivesTheGradientLine) {
  TkxBrushDesign& d = EditFill();
  ChooseTab(d, d.tabGradient);
  struct Case {
    float Angle;
    kx::TkxPoint Start, Stop;
    const char16_t* Label;
  };
  for (const Case& c : {Case{0, {0, 0.5f}, {1, 0.5f}, u"0"}, Case{45, {0, 1}, {1, 0}, u"45"},
                        Case{-90, {0.5f, 0}, {0.5f, 1}, u"-90"}, Case{180, {1, 0.5f}, {0, 0.5f}, u"180"}}) {
    SCOPED_TRACE(c.Angle);
    d.gradAngle->SetValue(c.Angle == 0 ? 5 : 0);
    d.gradAngle->SetValue(c.Angle);
    const kx::TkxGradient* g = rect->Fill()->Gradient();
    EXPECT_NEAR(g->StartPosition()->X(), c.Start.X, 1e-5);
    EXPECT_NEAR(g->StartPosition()->Y(), c.Start.Y, 1e-5);
    EXPECT_NEAR(g->StopPosition()->X(), c.Stop.X, 1e-5);
    EXPECT_NEAR(g->StopPosition()->Y(), c.Stop.Y, 1e-5);
    EXPECT_EQ(d.gradAngleLabel->Text(), c.Label);
  }
}

// Loading a gradient turns the angle button to its line's angle, unless the line is vertical.
TEST_F(BrushDesigner, LoadedGradientSetsTheAngle) {
  struct Case {
    kx::TkxPoint Start, Stop;
    float Angle;
  };
  for (const Case& c : {Case{{0, 1}, {1, 0}, 45}, Case{{1, 1}, {0, 0}, -225}, Case{{0.3f, 0}, {0.3f, 1}, -90}}) {
    SCOPED_TRACE(c.Angle);
    kx::TkxGradient* g = rect->Fill()->Gradient();
    g->StartPosition()->SetPoint(c.Start);
    g->StopPosition()->SetPoint(c.Stop);
    g->Points()->GetItem(0)->Color = 0xFF3060C0;
    g->Points()->GetItem(1)->Color = 0xFFE0B040;
    rect->Fill()->SetStyle(TkxBrushStyle::kxBrushGradient);
    TkxBrushDesign& d = EditFill();
    EXPECT_EQ(d.gradAngle->Value(), c.Angle);
    EXPECT_EQ(d.brushTabControl->ItemByIndex(d.brushTabControl->ItemIndex()), d.tabGradient);
    // Loading changes nothing in the brush.
    EXPECT_EQ(g->StartPosition()->X(), c.Start.X);
    EXPECT_EQ(g->StopPosition()->Y(), c.Stop.Y);
    EXPECT_EQ(g->Points()->GetItem(0)->Color, 0xFF3060C0u);
    EXPECT_EQ(g->Points()->GetItem(1)->Color, 0xFFE0B040u);
    EXPECT_EQ(d.textGradHex->Text(), u"#FF3060C0");
    d.Free();
  }
}

// The gradient's boxes set the chosen stop's colour, the kind makes it radial and hides the angle.
TEST_F(BrushDesigner, GradientControlsEditTheGradient) {
  TkxBrushDesign& d = EditFill();
  ChooseTab(d, d.tabGradient);
  ASSERT_EQ(rect->Fill()->Style(), TkxBrushStyle::kxBrushGradient);
  d.gradEditor->SetCurrentPoint(1);
  d.textGradG->SetValue(20);
  d.textGradB->SetValue(30);
  Enter(d.textGradR, u"10");
  const kx::TkxGradientPoints* points = rect->Fill()->Gradient()->Points();
  ASSERT_EQ(points->Count(), 2);
  EXPECT_EQ(points->GetItem(1)->Color, 0xFF0A141Eu);
  EXPECT_EQ(d.textGradHex->Text(), u"#FF0A141E");
  Enter(d.textGradHex, u"#7F010203");
  EXPECT_EQ(points->GetItem(1)->Color, 0x7F010203u);

  d.gradKind->SetItemIndex(1);
  EXPECT_EQ(rect->Fill()->Gradient()->Style(), kx::TkxGradientStyle::kxRadialGradient);
  EXPECT_FALSE(d.gradAngle->Visible());
  d.gradKind->SetItemIndex(0);
  EXPECT_TRUE(d.gradAngle->Visible());
}

// "Select..." edits the tab's picture in the bitmap editor; on OK the brush takes it, on Cancel
// neither changes.
TEST_F(BrushDesigner, SelectEditsTheBitmapInTheBitmapEditor) {
  TkxBrushDesign& d = EditFill();
  ChooseTab(d, d.tabBitmap);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    kx::Application().QueueIdle([ok] {
      kx::TkxBitmapEditor* editor = kx::OpenBitmapEditor();
      ASSERT_NE(editor, nullptr);
      kx::TkxBitmap picture;
      picture.SetSize(6, 4);
      picture.Clear(0xFF00C000);
      editor->LoadFromBitmap(&picture);
      editor->SetModalResult(ok ? kx::mrOk : kx::mrCancel);
    });
    d.btnSelectBitmap->Click();
    kx::TkxBitmap* b = rect->Fill()->Bitmap()->Bitmap();
    EXPECT_EQ(b->Width(), ok ? 6 : 1);
    EXPECT_EQ(d.bitmapImage->Bitmap()->Width(), ok ? 6 : 1);
    if (ok) {
      EXPECT_EQ(b->Scanline(3)[5], 0xFF00C000u);
    }
  }
  EXPECT_EQ(rect->Fill()->Style(), TkxBrushStyle::kxBrushBitmap);
}

TEST_F(BrushDesigner, TileModeSetsTheWrapMode) {
  TkxBrushDesign& d = EditFill();
  ChooseTab(d, d.tabBitmap);
  d.tileModeList->SetItemIndex(2);
  EXPECT_EQ(rect->Fill()->Bitmap()->WrapMode(), kx::TkxWrapMode::kxWrapTileStretch);
}

// "Make a Resource" offers Brush0, then Brush1; each named brush joins the scene's root, and
// choosing one on the Resource tab makes the edited brush refer to it.
TEST_F(BrushDesigner, MakesAndChoosesNamedBrushes) {
  TkxBrushDesign& d = EditFill();
  Dialogs.AnswerInput(u"Brush0");
  Dialogs.AnswerInput(u"Accent");
  d.btnMakeRes->Click();
  rect->Fill()->SetSolidColor(0xFF00FF00);
  d.btnMakeRes->Click();
  ASSERT_EQ(Dialogs.Requests.size(), 2u);
  EXPECT_EQ(Dialogs.Requests[0].Caption, u"New TkxBrushObject");
  EXPECT_EQ(Dialogs.Requests[0].Text, u"Enter resource name:");
  EXPECT_EQ(Dialogs.Requests[0].Value, u"Brush0");
  EXPECT_EQ(Dialogs.Requests[1].Value, u"Brush1");

  std::vector<kx::TkxBrushObject*> made;
  for (int i = 0; i < window->Root->ChildCount(); ++i)
    if (auto* b = dynamic_cast<kx::TkxBrushObject*>(window->Root->ChildAt(i))) made.push_back(b);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->ResourceName(), "Brush0");
  EXPECT_EQ(made[0]->Brush()->SolidColor(), 0xFF204060u);
  EXPECT_EQ(made[1]->ResourceName(), "Accent");
  EXPECT_EQ(made[0]->Owner(), window->Form.get());

  ChooseTab(d, d.tabRes);
  ASSERT_EQ(d.resList->Count(), 2);
  d.resList->SetItemIndex(0);
  EXPECT_EQ(rect->Fill()->Style(), TkxBrushStyle::kxBrushResource);
  EXPECT_EQ(rect->Fill()->Resource()->Resource(), made[0]);
  EXPECT_EQ(rect->Fill()->GetSolidColor(), 0xFF204060u);

  // A cancelled prompt makes nothing.
  ChooseTab(d, d.tabSolid);
  d.btnMakeRes->Click();
  EXPECT_EQ(Dialogs.Requests.size(), 3u);
  int named = 0;
  for (int i = 0; i < window->Root->ChildCount(); ++i)
    named += dynamic_cast<kx::TkxBrushObject*>(window->Root->ChildAt(i)) != nullptr;
  EXPECT_EQ(named, 2);
}

// The designer holds what it edits weakly: freeing the object empties the list and stops the
// handlers, and freeing the scene's window leaves it without resources.
TEST_F(BrushDesigner, LetsGoOfAFreedObject) {
  TkxBrushDesign& d = EditFill();
  ASSERT_EQ(d.EditedBrush(), rect->Fill());
  rect->Free();
  rect = nullptr;
  EXPECT_EQ(d.EditedBrush(), nullptr);
  EXPECT_EQ(d.EditedObject(), nullptr);
  EXPECT_EQ(d.brushList->Count(), 0);
  Enter(d.textSolidA, u"12");
  ChooseTab(d, d.tabGradient);
  d.gradAngle->SetValue(30);

  kx::EditObjectBrush(window->Root, nullptr);
  ASSERT_NE(d.BrushScene(), nullptr);
  window.reset();
  EXPECT_EQ(d.BrushScene(), nullptr);
  EXPECT_EQ(d.EditedObject(), nullptr);
  d.btnMakeRes->Click();
  EXPECT_TRUE(Dialogs.Requests.empty());
}

// Closing the modeless designer frees it; the next edit makes a new one.
TEST_F(BrushDesigner, ClosingFreesIt) {
  kx::TWeakRef<TkxBrushDesign> d(&EditFill());
  d->Close();
  ASSERT_TRUE(kx_test::PumpUntil([&] { return !d; }));
  EXPECT_EQ(kx::ActiveBrushDesigner(), nullptr);
  EXPECT_NE(&EditFill(), nullptr);
}

// Opened from inside a modal window, the modeless designer takes input: the modal window makes
// only the windows shown before it insensitive, and takes no grab.
TEST_F(BrushDesigner, StaysUsableBesideAModalWindow) {
  bool sensitive = false, grabbed = true;
  kx::Application().QueueIdle([&] {
    kx::EditObjectBrush(rect->Fill(), rect);
    kx_test::Flush();
    TkxBrushDesign* d = kx::ActiveBrushDesigner();
    sensitive = d && gtk_widget_is_sensitive(d->Handle());
    grabbed = gtk_grab_get_current() != nullptr || gdk_pointer_is_grabbed();
    for (kx::TCustomForm* f : kx::Application().Forms())
      if (auto* p = dynamic_cast<kx::TkxPathDataDesigner*>(f)) p->SetModalResult(kx::mrCancel);
  });
  kx::TkxPathData path;
  EXPECT_FALSE(kx::EditPathData(path, nullptr));
  EXPECT_TRUE(sensitive);
  EXPECT_FALSE(grabbed);
}

class BrushDialog : public kx_test::GtkTest {
protected:
  void SetUp() override { kx::test::StartDesignWindows(); }
  // Runs Action on the dialog's designer once it is modal.
  static void WhenOpen(std::function<void(TkxBrushDesign&)> Action) {
    kx::Application().QueueIdle([Action] {
      for (kx::TCustomForm* f : kx::Application().Forms())
        if (auto* d = dynamic_cast<TkxBrushDesign*>(f); d && d->Modal()) return Action(*d);
      ADD_FAILURE() << "no modal brush designer";
    });
  }
};

TEST_F(BrushDialog, StartsAsAGreySolidBrushWithEveryStyleButVisual) {
  kx::TOwnedPtr<kx::TkxBrushDialog> dialog = kx::CreateUnique<kx::TkxBrushDialog>();
  EXPECT_EQ(dialog->ShowStyles().Bits(), 31u);
  EXPECT_TRUE(dialog->ShowBrushList());
  EXPECT_FALSE(dialog->ShowMakeResource());
  EXPECT_EQ(dialog->Brush()->Style(), TkxBrushStyle::kxBrushSolid);
  EXPECT_EQ(dialog->Brush()->SolidColor(), 0xFF808080u);
}

// Limited to the solid style: only the Solid tab, no list, no "Make a Resource", OK and Cancel
// shown; OK gives the edited colour text, Cancel leaves the text as it was.
TEST_F(BrushDialog, ColourEditorShowsOnlyTheSolidTab) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    std::vector<bool> tabs;
    bool list = true, makeRes = true, buttons = false;
    WhenOpen([&](TkxBrushDesign& d) {
      for (kx::TkxTabItem* t : {d.tabNone, d.tabSolid, d.tabGradient, d.tabBitmap, d.tabRes})
        tabs.push_back(t->Visible());
      list = d.brushList->Visible();
      makeRes = d.makeResLayout->Visible();
      buttons = d.btnOK->Visible() && d.btnCancel->Visible();
      EXPECT_EQ(d.textSolidHex->Text(), u"#FF336699");
      Enter(d.textSolidHex, u"#FF010203");
      (ok ? d.btnOK : d.btnCancel)->Click();
    });
    std::string color = "#FF336699";
    EXPECT_EQ(kx::EditColorText(color), ok);
    EXPECT_EQ(tabs, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_FALSE(list);
    EXPECT_FALSE(makeRes);
    EXPECT_TRUE(buttons);
    EXPECT_EQ(color, ok ? "#FF010203" : "#FF336699");
  }
}

// Limited to the gradient style, the dialog edits a copy of the gradient, copied back on OK.
TEST_F(BrushDialog, GradientEditorCopiesBackOnOk) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    kx::TkxGradient gradient;
    WhenOpen([&](TkxBrushDesign& d) {
      EXPECT_TRUE(d.tabGradient->Visible());
      EXPECT_FALSE(d.tabSolid->Visible());
      d.gradAngle->SetValue(0);
      (ok ? d.btnOK : d.btnCancel)->Click();
    });
    EXPECT_EQ(kx::EditGradient(gradient), ok);
    EXPECT_NEAR(gradient.StopPosition()->X(), ok ? 1.0f : 0.0f, 1e-5);
    EXPECT_NEAR(gradient.StopPosition()->Y(), ok ? 0.5f : 1.0f, 1e-5);
  }
}

// The dialog's own brush keeps the edits even on Cancel; the window fits its content.
TEST_F(BrushDialog, CancelKeepsTheEditsInTheDialogsBrush) {
  kx::TOwnedPtr<kx::TkxBrushDialog> dialog = kx::CreateUnique<kx::TkxBrushDialog>();
  int height = 0;
  WhenOpen([&](TkxBrushDesign& d) {
    height = d.Height();
    if (const char* file = std::getenv("KX_BRUSH_DIALOG_SHOT")) {
      kx_test::PumpUntil([&] { return kx_test::WindowOf(*d.kxDesigner) != nullptr; });
      kx_test::Flush();
      EXPECT_TRUE(kx_test::SaveWindowShot(*d.kxDesigner, d.Width(), d.Height(), file));
    }
    d.textSolidR->SetValue(0);
    Enter(d.textSolidG, u"0");
    d.btnCancel->Click();
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Brush()->SolidColor(), 0xFF000080u);
  EXPECT_GT(height, 300);
  EXPECT_LT(height, 461);
}

}  // namespace

namespace {

// The brush property editor opens the modeless designer on the brush among its owner's brushes;
// the colour and gradient editors run the limited dialog and write back only on OK.
TEST_F(BrushDialog, PropertyEditorsOpenTheDesignerAndTheDialog) {
  kx::TOwnedPtr<kx::TkxRectangle> rect = kx::CreateUnique<kx::TkxRectangle>();
  kx::TkxBrushProperty brush(nullptr, {rect.get()}, *kx::GetPropInfo(rect.get(), "Stroke"));
  brush.Edit();
  TkxBrushDesign* d = kx::ActiveBrushDesigner();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->EditedBrush(), rect->Stroke());
  EXPECT_EQ(d->brushList->Count(), 2);
  d->Free();

  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    rect->Fill()->SetColor("#FF102030");
    WhenOpen([&](TkxBrushDesign& dialog) {
      EXPECT_EQ(dialog.textSolidHex->Text(), u"#FF102030");
      Enter(dialog.textSolidHex, u"#80FFEEDD");
      (ok ? dialog.btnOK : dialog.btnCancel)->Click();
    });
    kx::TkxColorProperty color(nullptr, {rect->Fill()}, *kx::GetPropInfo(rect->Fill(), "Color"));
    color.Edit();
    EXPECT_EQ(rect->Fill()->GetColor(), ok ? "#80FFEEDD" : "#FF102030");

    rect->Fill()->Gradient()->Points()->GetItem(0)->Color = 0xFF000000;
    WhenOpen([&](TkxBrushDesign& dialog) {
      dialog.gradEditor->SetCurrentPoint(0);
      Enter(dialog.textGradHex, u"#FF00FF00");
      (ok ? dialog.btnOK : dialog.btnCancel)->Click();
    });
    kx::TkxGradientProperty gradient(nullptr, {rect->Fill()}, *kx::GetPropInfo(rect->Fill(), "Gradient"));
    gradient.Edit();
    EXPECT_EQ(rect->Fill()->Gradient()->Points()->GetItem(0)->Color, ok ? 0xFF00FF00u : 0xFF000000u);
  }
}

}  // namespace
