#pragma once
// The property editors a form designer shows for the library's own value types.
#include <string>
#include <vector>

#include "kx_form_designer.h"

namespace kx {

class TkxFont;

// An owned brush: the brush designer on it and its owning component.
class TkxBrushProperty : public TClassPropertyEditor {
  KX_CLASS(TkxBrushProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(Brush)"; }
  void Edit() override;  // kx_property_edit_brush.cpp
};

// An owned bitmap: the bitmap editor, its result written back on OK.
class TkxBitmapProperty : public TClassPropertyEditor {
  KX_CLASS(TkxBitmapProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(Bitmap)"; }
  void Edit() override;  // kx_property_edit_bitmap.cpp
};

// Path data: the path designer on its text form.
class TkxPathDataProperty : public TClassPropertyEditor {
  KX_CLASS(TkxPathDataProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(PathData)"; }
  void Edit() override;  // kx_property_edit_path.cpp
};

// A resources component's style text: the style designer on the owning TkxResources.
class TkxResourceProperty : public TClassPropertyEditor {
  KX_CLASS(TkxResourceProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(Resource)"; }
  void Edit() override;  // kx_property_edit_resource.cpp
};

// A wide-string list: the path designer's text editor used as a list editor.
class TkxWideStringsProperty : public TClassPropertyEditor {
  KX_CLASS(TkxWideStringsProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(WideStrings)"; }
  void Edit() override;  // kx_property_edit_path.cpp
};

// A font: the platform's font dialog.
class TkxFontProperty : public TClassPropertyEditor {
  KX_CLASS(TkxFontProperty, TClassPropertyEditor)
  using TClassPropertyEditor::TClassPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override { return "(Font)"; }
  void Edit() override;
};

// The colour, gradient and trigger editors show what their value text, their set-from-text
// and their choices raise in a message box, and go on.

// A colour's text: the brush dialog limited to the solid style.
class TkxColorProperty : public TStringPropertyEditor {
  KX_CLASS(TkxColorProperty, TStringPropertyEditor)
  using TStringPropertyEditor::TStringPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& Value) override;
  std::vector<std::string> GetValues() override;
  void Edit() override;  // kx_property_edit_brush.cpp
};

// A gradient: the brush dialog limited to the gradient style.
class TkxGradientProperty : public TStringPropertyEditor {
  KX_CLASS(TkxGradientProperty, TStringPropertyEditor)
  using TStringPropertyEditor::TStringPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& Value) override;
  std::vector<std::string> GetValues() override;
  void Edit() override;  // kx_property_edit_brush.cpp
};

// A trigger's text, with the usual conditions offered; any text may still be typed.
class TkxTriggerProperty : public TStringPropertyEditor {
  KX_CLASS(TkxTriggerProperty, TStringPropertyEditor)
  using TStringPropertyEditor::TStringPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void SetValue(const std::string& Value) override;
  std::vector<std::string> GetValues() override;
};

// The font dialog on Font: family, size and bold or italic go in; on OK they come back, a
// dialog style the font cannot hold (underline, strike-out) leaving its style as it was.
// Returns whether the dialog was confirmed.
bool EditFontWithDialog(TkxFont& Font);

// The property editors' registrations, in order.
void RegisterKaxelPropertyEditors();

}  // namespace kx
