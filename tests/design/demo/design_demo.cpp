// A small program that opens the design-time editors on a sample scene, so that they can be
// tried by hand and driven under a virtual display. It is not part of the icon maker.
//   design_demo [bitmap|brush|path|inspector|styles]
// The optional argument opens that editor at once.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kx_ani.h"
#include "kx_canvas_cairo.h"
#include "kx_class_builder.h"
#include "kx_controls.h"
#include "kx_custom_scene.h"
#include "kx_design_classes.h"
#include "kx_dialogs.h"
#include "kx_dsgn.h"
#include "kx_dsgn_bmp.h"
#include "kx_dsgn_path.h"
#include "kx_dsgn_styles.h"
#include "kx_effects.h"
#include "kx_forms.h"
#include "kx_image.h"
#include "kx_layouts.h"
#include "kx_platform.h"
#include "kx_property_tree.h"
#include "kx_reg.h"
#include "kx_resources.h"
#include "kx_scene.h"
#include "kx_shapes.h"
#include "kx_style_resources.h"

void RegisterDesignDemoForm();

namespace kx_demo {

using namespace kx;

class TfrmDesignDemo : public TForm {
  KX_CLASS(TfrmDesignDemo, TForm)
public:
  TkxResources* kxResources1 = nullptr;
  TkxScene* kxScene1 = nullptr;
  TkxBackground* Root1 = nullptr;
  TkxRectangle* SampleRect = nullptr;
  TkxImage* SampleImage = nullptr;
  TkxPath* SamplePath = nullptr;
  TkxButton* btnBitmapEditor = nullptr;
  TkxButton* btnBrushDesigner = nullptr;
  TkxButton* btnPathDesigner = nullptr;
  TkxButton* btnPropertyInspector = nullptr;
  TkxButton* btnStyleDesigner = nullptr;

  void FormCreate(TObject*) {
    SeedDefaultStyle();
    TkxBitmap picture;
    PaintSamplePicture(picture);
    SampleImage->SetBitmap(&picture);
  }
  // What the editor handed back goes to standard output too, for the runs that drive the demo.
  void btnBitmapEditorClick(TObject*) {
    TkxBitmap& bitmap = *SampleImage->Bitmap();
    if (EditBitmap(bitmap))
      std::printf("Bitmap Editor: OK, %d x %d\n", bitmap.Width(), bitmap.Height());
    else
      std::printf("Bitmap Editor: cancelled\n");
    std::fflush(stdout);
  }
  void btnBrushDesignerClick(TObject*) { EditObjectBrush(SampleRect->Fill(), SampleRect); }
  void btnPathDesignerClick(TObject*) { EditPathData(*SamplePath->Data(), SamplePath); }
  void btnPropertyInspectorClick(TObject*) { ShowInspector(); }
  void btnStyleDesignerClick(TObject*) { EditResources(kxResources1); }

  // The button that opens the editor named on the command line, or null.
  TkxButton* ButtonFor(const std::string& Editor) const {
    if (Editor == "bitmap") return btnBitmapEditor;
    if (Editor == "brush") return btnBrushDesigner;
    if (Editor == "path") return btnPathDesigner;
    if (Editor == "inspector") return btnPropertyInspector;
    if (Editor == "styles") return btnStyleDesigner;
    return nullptr;
  }

private:
  // The resources component starts with the text of the built-in default style.
  void SeedDefaultStyle() {
    TResourceStream stream("default", "KXSTYLE");
    std::string text(std::size_t(stream.GetSize()), '\0');
    stream.Read(text.data(), text.size());
    kxResources1->Resource()->SetText(text);
  }

  // A picture of its own for the sample image: a colour ramp under a light diagonal band.
  static void PaintSamplePicture(TkxBitmap& Bitmap) {
    Bitmap.SetSize(160, 100);
    for (int y = 0; y < Bitmap.Height(); ++y) {
      TkxColor* row = Bitmap.Bits() + std::size_t(y) * std::size_t(Bitmap.Width());
      for (int x = 0; x < Bitmap.Width(); ++x) {
        const bool band = std::abs(x - y * 16 / 10) < 12;
        const unsigned r = band ? 240 : 40 + x, g = band ? 240 : 60 + y, b = band ? 220 : 200 - x / 2;
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
  }

  // The inspector on the sample rectangle, in a window of its own.
  void ShowInspector() {
    TOwnedPtr<TForm> form = CreateUnique<TForm>();
    form->SetCaption(u"Property Inspector");
    form->SetPosition(TPosition::poScreenCenter);
    form->SetBounds(0, 0, 320, 480);
    auto* host = Create<TkxScene>(form.get());
    host->SetParent(form.get());
    host->SetAlign(TAlign::alClient);
    auto* root = Create<TkxBackground>(form.get());
    host->AddObject(root);
    auto* inspector = Create<TkxInspector>(form.get());
    inspector->SetParent(root);
    inspector->SetAlign(TkxAlign::kaClient);
    inspector->Padding()->SetRect(RectOf(4, 4, 4, 4));
    inspector->SetSelectedObject(SampleRect);
    form->ShowModal();
  }
};

KX_IMPLEMENT_CLASS(TfrmDesignDemo) {
  b.Field("kxResources1", &TfrmDesignDemo::kxResources1);
  b.Field("kxScene1", &TfrmDesignDemo::kxScene1);
  b.Field("Root1", &TfrmDesignDemo::Root1);
  b.Field("SampleRect", &TfrmDesignDemo::SampleRect);
  b.Field("SampleImage", &TfrmDesignDemo::SampleImage);
  b.Field("SamplePath", &TfrmDesignDemo::SamplePath);
  b.Field("btnBitmapEditor", &TfrmDesignDemo::btnBitmapEditor);
  b.Field("btnBrushDesigner", &TfrmDesignDemo::btnBrushDesigner);
  b.Field("btnPathDesigner", &TfrmDesignDemo::btnPathDesigner);
  b.Field("btnPropertyInspector", &TfrmDesignDemo::btnPropertyInspector);
  b.Field("btnStyleDesigner", &TfrmDesignDemo::btnStyleDesigner);
  b.Method("FormCreate", &TfrmDesignDemo::FormCreate);
  b.Method("btnBitmapEditorClick", &TfrmDesignDemo::btnBitmapEditorClick);
  b.Method("btnBrushDesignerClick", &TfrmDesignDemo::btnBrushDesignerClick);
  b.Method("btnPathDesignerClick", &TfrmDesignDemo::btnPathDesignerClick);
  b.Method("btnPropertyInspectorClick", &TfrmDesignDemo::btnPropertyInspectorClick);
  b.Method("btnStyleDesignerClick", &TfrmDesignDemo::btnStyleDesignerClick);
}

// The design windows' registrations, then the style designer's and the demo form's, then the
// design unit (the hook every scene registers with, and the package record).
void RunStartupRegistrations() {
  test::RegisterDesignWindowClasses();
  RegisterStyleDesignerClasses();
  RegisterDesignDemoForm();
  RegisterClasses<TfrmDesignDemo>();
  InitializeDesignUnit();
}

int Run(int argc, char** argv) {
  const std::string editor = argc > 1 ? argv[1] : "";
  RunStartupRegistrations();
  TApplication& app = Application();
  app.Title = "Kaxel Design Demo";
  app.Initialize();
  TOwnedPtr<TfrmDesignDemo> form = CreateUnique<TfrmDesignDemo>();
  app.SetMainForm(form.get());
  if (!editor.empty()) {
    TkxButton* button = form->ButtonFor(editor);
    if (!button) {
      std::fprintf(stderr, "design_demo: no editor named \"%s\" (bitmap, brush, path, inspector, styles)\n",
                   editor.c_str());
      return 2;
    }
    // Opened from the loop, once the demo window is up, as a click would.
    TWeakRef<TkxButton> alive(button);
    app.QueueIdle([alive] {
      if (TkxButton* b = alive.Get()) b->Click();
    });
  }
  app.Run();
  // The hook goes after the windows, when no scene is left.
  form.reset();
  FinalizeDesignUnit();
  return 0;
}

}  // namespace kx_demo

int main(int argc, char** argv) {
  try {
    return kx_demo::Run(argc, argv);
  } catch (...) {
    std::fprintf(stderr, "design_demo: %s\n", kx::ExceptionMessage(std::current_exception()).c_str());
    return 1;
  }
}
