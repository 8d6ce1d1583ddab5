// Edit of the editors that open the brush designer or the brush dialog: the brush, the colour
// and the gradient.
#include "kx_dsgn.h"
#include "kx_property_editors.h"
#include "kx_visualobject.h"

namespace kx {

void TkxBrushProperty::Edit() {
  auto* brush = dynamic_cast<TkxBrush*>(GetObjectValue());
  if (!brush) return;
  // Modeless: the designer writes into the brush as the user works.
  EditObjectBrush(brush, dynamic_cast<TComponent*>(GetComponent(0)));
}

void TkxColorProperty::Edit() {
  std::string color = GetStrValue();
  if (EditColorText(color)) SetValue(color);
}

void TkxGradientProperty::Edit() {
  auto* gradient = dynamic_cast<TkxGradient*>(GetObjectValue());
  if (!gradient || !EditGradient(*gradient)) return;
  for (int i = 1; i < PropCount(); ++i) Prop().SetObject(GetComponent(i), gradient);
  if (auto* visual = dynamic_cast<TkxVisualObject*>(GetComponent(0))) visual->RequestRepaint();
  Modified();
}

}  // namespace kx
