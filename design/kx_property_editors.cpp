// The property editors' value texts, attributes, the font editor, the trigger choices and the
// registrations. The editors that open a design window have their Edit beside that window's
// use (kx_property_edit_*.cpp).
#include "kx_property_editors.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "kx_application.h"
#include "kx_bitmap.h"
#include "kx_brush.h"
#include "kx_class_builder.h"
#include "kx_dialogs.h"
#include "kx_effect.h"
#include "kx_effects.h"
#include "kx_font.h"
#include "kx_keyani.h"
#include "kx_ani.h"
#include "kx_numtext.h"
#include "kx_pathdata.h"
#include "kx_string_list.h"
#include "kx_style_resources.h"
#include "kx_value.h"
#include "kx_visualobject.h"
#include "kx_wide_strings.h"

namespace kx {

// The bodies are empty because these editors publish no fields or methods by name. The macro only
// gives each its class information, and the behaviour comes from the virtual overrides.
KX_IMPLEMENT_CLASS(TkxBrushProperty) {}
KX_IMPLEMENT_CLASS(TkxBitmapProperty) {}
KX_IMPLEMENT_CLASS(TkxPathDataProperty) {}
KX_IMPLEMENT_CLASS(TkxResourceProperty) {}
KX_IMPLEMENT_CLASS(TkxWideStringsProperty) {}
KX_IMPLEMENT_CLASS(TkxFontProperty) {}
KX_IMPLEMENT_CLASS(TkxColorProperty) {}
KX_IMPLEMENT_CLASS(TkxGradientProperty) {}
KX_IMPLEMENT_CLASS(TkxTriggerProperty) {}

namespace {

using A = TPropertyAttribute;

// Dialog editors of owned objects, read-only as text.
constexpr TPropertyAttributes kDialogReadOnly{A::paDialog, A::paReadOnly};
// The same, also with the object's properties beneath it and for several components at once.
constexpr TPropertyAttributes kDialogSubProperties{A::paSubProperties, A::paDialog, A::paMultiSelect,
                                                   A::paReadOnly};

// Runs Action; what it raises is shown in the message box and Fallback is the result.
template <typename F, typename R> R ShowingErrors(F&& Action, R Fallback) {
  // Editors are called while the inspector reads or writes values, so anything raised stops here
  // instead of unwinding through the caller.
  try {
    return Action();
  } catch (...) {
    MessageDlg(Utf8ToUtf16(ExceptionMessage(std::current_exception())), TMsgDlgType::mtError,
               {TMsgDlgBtn::mbOK});
    // Reached once the message box has closed. The caller sees an ordinary result and cannot tell
    // it from a successful one.
    return Fallback;
  }
}

// For actions without a result. The comma expression runs the action and then yields true, which
// gives the template above a bool to return; that result is dropped here.
void ShowingErrors(const std::function<void()>& Action) {
  ShowingErrors([&] { return Action(), true; }, false);
}

}  // namespace

// The brush and the font can be edited for several components at once, which is why their Edit
// gets the attribute set with paMultiSelect.
TPropertyAttributes TkxBrushProperty::GetAttributes() { return kDialogSubProperties; }
TPropertyAttributes TkxBitmapProperty::GetAttributes() { return kDialogReadOnly; }
TPropertyAttributes TkxPathDataProperty::GetAttributes() { return kDialogReadOnly; }
TPropertyAttributes TkxResourceProperty::GetAttributes() { return kDialogReadOnly; }
TPropertyAttributes TkxWideStringsProperty::GetAttributes() { return kDialogReadOnly; }
TPropertyAttributes TkxFontProperty::GetAttributes() { return kDialogSubProperties; }
// Not read-only, unlike the other dialog editors: a colour can be typed as text or picked in the
// dialog, and both ways end in SetValue.
TPropertyAttributes TkxColorProperty::GetAttributes() { return {A::paDialog, A::paMultiSelect, A::paRevertable}; }
TPropertyAttributes TkxGradientProperty::GetAttributes() { return kDialogReadOnly; }
// No dialog here: the choices come from GetValues.
TPropertyAttributes TkxTriggerProperty::GetAttributes() {
  return {A::paValueList, A::paMultiSelect, A::paRevertable};
}

// ---- Font.

bool EditFontWithDialog(TkxFont& Font) {
  TOwnedPtr<TFontDialog> dialog = CreateUnique<TFontDialog>();
  dialog->Font.Name = Font.Family();
  // The size loses its fraction and goes in as a negative height, which by the Windows convention
  // means character height without the internal leading. A size of 12.7 goes in as -12.
  dialog->Font.Height = -int(std::trunc(Font.Size()));
  const TkxFontStyle style = Font.Style();
  // The style is one value out of four while the dialog has two independent flags, so the
  // bold-italic value has to set both.
  dialog->Font.Bold = style == TkxFontStyle::kxFontBold || style == TkxFontStyle::kxFontBoldItalic;
  dialog->Font.Italic = style == TkxFontStyle::kxFontItalic || style == TkxFontStyle::kxFontBoldItalic;
  // Cancelling leaves before the first setter, so the font is untouched.
  if (!dialog->Execute()) return false;
  const TFontInfo& f = dialog->Font;
  Font.SetFamily(f.Name);
  // The sign is dropped again, so a height of -12 becomes size 12.
  Font.SetSize(float(std::abs(f.Height)));
  if (f.Underline || f.StrikeOut) return true;
  // The combined case must be tested first; otherwise the bold branch would take a bold italic
  // choice and lose the italic.
  if (f.Bold && f.Italic)
    Font.SetStyle(TkxFontStyle::kxFontBoldItalic);
  else if (f.Bold)
    Font.SetStyle(TkxFontStyle::kxFontBold);
  else if (f.Italic)
    Font.SetStyle(TkxFontStyle::kxFontItalic);
  else
    Font.SetStyle(TkxFontStyle::kxFontRegular);
  // True means the user confirmed, even if the chosen values equal the old ones.
  return true;
}

void TkxFontProperty::Edit() {
  auto* font = dynamic_cast<TkxFont*>(GetObjectValue());
  // A missing font object or a cancelled dialog ends here, before other components are written or
  // a change is reported.
  if (!font || !EditFontWithDialog(*font)) return;
  // The other selected components take the edited font too.
  for (int i = 1; i < PropCount(); ++i) Prop().SetObject(GetComponent(i), font);
  // A component that is not visual fails the cast and needs no repaint.
  if (auto* visual = dynamic_cast<TkxVisualObject*>(GetComponent(0))) visual->RequestRepaint();
  // Reported last, when every selected component has been given the font.
  Modified();
}

// ---- Colour, gradient and trigger texts.

std::string TkxColorProperty::GetValue() {
  // If the read raises, the value shows as empty text after the message.
  return ShowingErrors([this] { return TStringPropertyEditor::GetValue(); }, std::string());
}
void TkxColorProperty::SetValue(const std::string& Value) {
  // A text that the base setter rejects by raising is reported to the user. The colour dialog's
  // result takes this path too, since Edit calls SetValue.
  ShowingErrors([&] { TStringPropertyEditor::SetValue(Value); });
}
std::vector<std::string> TkxColorProperty::GetValues() {
  return ShowingErrors([this] { return TStringPropertyEditor::GetValues(); }, std::vector<std::string>());
}

std::string TkxGradientProperty::GetValue() {
  // A fixed label stands in for the value, because a gradient is edited in its dialog and not as
  // text.
  return ShowingErrors([] { return std::string("(Gradient)"); }, std::string());
}
void TkxGradientProperty::SetValue(const std::string& Value) {
  ShowingErrors([&] { TStringPropertyEditor::SetValue(Value); });
}
std::vector<std::string> TkxGradientProperty::GetValues() {
  return ShowingErrors([this] { return TStringPropertyEditor::GetValues(); }, std::vector<std::string>());
}

std::string TkxTriggerProperty::GetValue() {
  return ShowingErrors([this] { return TStringPropertyEditor::GetValue(); }, std::string());
}
void TkxTriggerProperty::SetValue(const std::string& Value) {
  // The text goes to the base setter without being compared with the list from GetValues.
  ShowingErrors([&] { TStringPropertyEditor::SetValue(Value); });
}
std::vector<std::string> TkxTriggerProperty::GetValues() {
  return ShowingErrors(
      [] {
        // Each choice is a whole trigger text, a property name and the state it must have, offered
        // in true and false pairs.
        return std::vector<std::string>{"IsMouseOver=true", "IsMouseOver=false", "IsFocused=true",
                                        "IsFocused=false",  "IsVisible=true",    "IsVisible=false",
                                        "IsDragOver=true",  "IsDragOver=false",  "IsOpen=true",
                                        "IsOpen=false"};
      },
      std::vector<std::string>());
}

// ---- Registrations.

void RegisterKaxelPropertyEditors() {
  // Plain strings carry no class information, so the registrations using this type must name the
  // owning class and the property to avoid claiming unrelated strings.
  const TPropertyType text{TPropKind::pkString, nullptr};
  // Keeps the address of the class information, not a copy, so it must be given an object that
  // outlives the registration, such as a StaticClassInfo result.
  auto owned = [](const TClassInfo& Class) { return TPropertyType{TPropKind::pkClass, &Class}; };

  RegisterPropertyEditor<TkxTriggerProperty>(text, &TkxEffect::StaticClassInfo(), "Trigger");
  RegisterPropertyEditor<TkxTriggerProperty>(text, &TkxAnimation::StaticClassInfo(), "Trigger");

  RegisterPropertyEditor<TkxColorProperty>(text, &TkxBrush::StaticClassInfo(), "Color");
  RegisterPropertyEditor<TkxColorProperty>(text, &TkxColorKey::StaticClassInfo(), "Value");
  RegisterPropertyEditor<TkxColorProperty>(text, &TkxGlowEffect::StaticClassInfo(), "GlowColor");
  RegisterPropertyEditor<TkxColorProperty>(text, &TkxShadowEffect::StaticClassInfo(), "ShadowColor");
  RegisterPropertyEditor<TkxColorProperty>(text, &TkxColorAnimation::StaticClassInfo(), "StartValue");
  RegisterPropertyEditor<TkxColorProperty>(text, &TkxColorAnimation::StaticClassInfo(), "StopValue");

  // From here the property's own class selects the editor, so no owning class is given.
  RegisterPropertyEditor<TkxGradientProperty>(owned(TkxGradient::StaticClassInfo()), nullptr, "");
  RegisterPropertyEditor<TkxBrushProperty>(owned(TkxBrush::StaticClassInfo()), nullptr, "");
  RegisterPropertyEditor<TkxBitmapProperty>(owned(TkxBitmap::StaticClassInfo()), nullptr, "");
  RegisterPropertyEditor<TkxPathDataProperty>(owned(TkxPathData::StaticClassInfo()), nullptr, "");
  RegisterPropertyEditor<TkxWideStringsProperty>(owned(TkxWideStrings::StaticClassInfo()), nullptr, "");
  RegisterPropertyEditor<TkxFontProperty>(owned(TkxFont::StaticClassInfo()), nullptr, "");

  // A string list is too general a type to claim everywhere, so the style designer is tied to this
  // one property of the resources component.
  RegisterPropertyEditor<TkxResourceProperty>(owned(TStringList::StaticClassInfo()),
                                              &TkxResources::StaticClassInfo(), "Resource");
}

}  // namespace kx
