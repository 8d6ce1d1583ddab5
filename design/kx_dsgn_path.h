#pragma once
// TkxPathDataDesigner: a modal window in which a path is typed in its text form while a preview
// shows the parsed path. Reused, with the preview hidden, as a plain list editor. Built from its
// linked-in form data.
#include "kx_buttons.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_layouts.h"
#include "kx_memo.h"
#include "kx_pathdata.h"
#include "kx_shape.h"
#include "kx_text_control.h"
#include "kx_wide_strings.h"

namespace kx {

class TkxPathDataDesigner : public TForm {
  KX_CLASS(TkxPathDataDesigner, TForm)
public:
  // Components bound by name from the form data.
  TkxScene* kxScene1 = nullptr;
  TkxLabel* labelMemo = nullptr;
  TkxLayout* previewLayout = nullptr;
  TkxPath* previewPath = nullptr;
  TkxMemo* PathData = nullptr;
  TkxButton* Button1 = nullptr;
  TkxButton* Button2 = nullptr;
  TkxButton* Button3 = nullptr;

  // Handlers.
  void PathDataChange(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
};

// Edits Data in the path designer; on OK the path takes the edited text and a visual Owner
// repaints. True when confirmed.
bool EditPathData(TkxPathData& Data, TComponent* Owner);
// Edits List as lines of text in the path designer without its preview; on OK the list's text
// is replaced and a visual Owner repaints. True when confirmed.
bool EditWideStrings(TkxWideStrings& List, TComponent* Owner);

// Registers the designer's form data and its class; part of the start-up order.
void RegisterPathDesigner();

}  // namespace kx
