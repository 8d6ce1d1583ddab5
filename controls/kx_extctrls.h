#pragma once
// Specialised controls offered to scenes: a bitmap button on a coloured background, list boxes
// of picture items that can show each item's file name, a drop zone, a graph-paper grid and a
// bar of icons that magnifies the ones near the mouse. The labelled compound editors are in
// kx_compound.h.
#include <memory>
#include <string>

#include "kx_brush.h"
#include "kx_buttons.h"
#include "kx_compound.h"
#include "kx_listbox.h"
#include "kx_text_control.h"

namespace kx {

class TkxIPhoneButton : public TkxBitmapButton {
  KX_CLASS(TkxIPhoneButton, TkxBitmapButton)
  TkxIPhoneButton();
  ~TkxIPhoneButton() override;

  // Fills the style's "background" part.
  TkxBrush* Background() const { return background_.get(); }
  void SetBackground(const TkxBrush* Value) { background_->Assign(Value); }

  void BindStyleParts() override;

private:
  void PushBackground();
  std::unique_ptr<TkxBrush> background_;
};

// Shows the file name held in its StringTag in the style's "text" part when its list box has
// ShowFileName set; the "textborder" part shows and hides with it.
class TkxImageListBoxItem : public TkxListBoxItem {
  KX_CLASS(TkxImageListBoxItem, TkxListBoxItem)
  void BindStyleParts() override;
};

// Whether the items of an image list box show their file names; they read it when their style
// parts are bound.
class TkxFileNameSwitch {
public:
  bool ShowFileName() const { return showFileName_; }
  void SetShowFileName(bool Value) { showFileName_ = Value; }

private:
  bool showFileName_ = false;
};

// An image list box over either list box: the file-name switch, and a Clear that resets every
// item's Tag before the items are freed.
template <typename ListBox> class TkxImageListOf : public ListBox, public TkxFileNameSwitch {
public:
  void Clear() override;
};
extern template class TkxImageListOf<TkxListBox>;
extern template class TkxImageListOf<TkxHorzListBox>;

// ItemHeight starts as the list's width, so the items are square pictures.
class TkxImageListBox : public TkxImageListOf<TkxListBox> {
  KX_CLASS(TkxImageListBox, TkxImageListOf<TkxListBox>)
  void Initialize() override;
};

class TkxHudImageListBox : public TkxImageListBox {
  KX_CLASS(TkxHudImageListBox, TkxImageListBox)
};

// ItemWidth starts as the list's height plus 10.
class TkxHorzImageListBox : public TkxImageListOf<TkxHorzListBox> {
  KX_CLASS(TkxHorzImageListBox, TkxImageListOf<TkxHorzListBox>)
  void Initialize() override;
};

class TkxHudHorzImageListBox : public TkxHorzImageListBox {
  KX_CLASS(TkxHudHorzImageListBox, TkxHorzImageListBox)
};

// Accepts every drag and reports drops through OnDroped. Filter is kept for the user of the
// control; the control itself does not read it.
class TkxDropTarget : public TkxTextControl {
  KX_CLASS(TkxDropTarget, TkxTextControl)
  void Initialize() override;

  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& Value) { filter_ = Value; }
  TkxDragDropEvent OnDroped;

  void DragOver(const TkxDragObject& Data, const TkxPoint& P, bool& Accept) override;
  void DragDrop(const TkxDragObject& Data, const TkxPoint& P) override;

private:
  std::string filter_;
};

// Graph paper: a line every Frequency units from the centre both ways, every Marks lines a
// full-colour mark line, the two centre lines twice as thick. Lines that would fall closer than
// two pixels apart are left out.
class TkxPlotGrid : public TkxVisualObject {
  KX_CLASS(TkxPlotGrid, TkxVisualObject)
  TkxPlotGrid();
  ~TkxPlotGrid() override;

  TkxBrush* LineFill() const { return lineFill_.get(); }
  void SetLineFill(const TkxBrush* Value) { lineFill_->Assign(Value); }
  float Marks() const { return marks_; }
  void SetMarks(float Value);
  float Frequency() const { return frequency_; }
  // Raised to 0.001 when smaller.
  void SetFrequency(float Value);

  void Paint() override;

private:
  // One half of the lines of one direction: from the centre C outwards while the offset stays
  // below Half; Draw(position, thickness, colour) draws one line.
  template <typename DrawFn> void DrawLines(float C, float Half, float PixelScale, DrawFn Draw);

  std::unique_ptr<TkxBrush> lineFill_;
  float marks_ = 25;
  float frequency_ = 5;
};

// Lays its children out in a row along its bottom edge, each MinSize square, and enlarges the
// one under the mouse to MaxSize and its neighbours on a sine curve.
class TkxDockBar : public TkxControl {
  KX_CLASS(TkxDockBar, TkxControl)
  void Initialize() override;

  float MinSize() const { return minSize_; }
  void SetMinSize(float Value) { minSize_ = Value; }
  float MaxSize() const { return maxSize_; }
  void SetMaxSize(float Value) { maxSize_ = Value; }
  // The last mouse position over the bar; (0, 0) once the mouse has left.
  TkxPoint MousePoint() const { return mouse_; }

  void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
  void MouseLeave() override;
  void ArrangeChildren() override;

private:
  float minSize_ = 32;
  float maxSize_ = 64;
  TkxPoint mouse_{};
};

// The start-up registration of these controls and of the compound editors.
void RegisterExtendedControlClasses();

}  // namespace kx
