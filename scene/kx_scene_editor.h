#pragma once
// TkxSceneEditor: the design-time editing of one scene. A scene in design time hands its
// presses, moves, releases and the Delete key to its editor and lets it paint last: the
// selection with grips, moves snapped to the grid or to the siblings' lines, resizes, turns,
// ALT placement, the popup menu model with its actions. The editor also holds the snap options
// the scene streams and the scene's registration with the design hook.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kx_design_menu.h"
#include "kx_designer.h"
#include "kx_events.h"
#include "kx_geometry.h"
#include "kx_intrect.h"
#include "kx_keys.h"
#include "kx_visualobject.h"

namespace kx {

class TFiler;
class TkxCanvas;
class TkxSceneCore;

// What a design-time press on the selection started: a move, a turn by the rotation grip or a
// resize by one of the eight grips (in the order the grips are tested).
enum class TkxDesignDrag { None, Move, Rotate, TopLeft, TopRight, BottomLeft, BottomRight, Top, Bottom, Left, Right };
constexpr bool IsCornerDrag(TkxDesignDrag D) { return D >= TkxDesignDrag::TopLeft && D <= TkxDesignDrag::BottomRight; }

class TkxSceneEditor {
public:
  explicit TkxSceneEditor(TkxSceneCore& Scene) : scene_(Scene) {}
  TkxSceneEditor(const TkxSceneEditor&) = delete;
  TkxSceneEditor& operator=(const TkxSceneEditor&) = delete;

  // ---- snap options, streamed with the scene
  float DesignSnapGridSize() const { return snapGridSize_; }
  void SetDesignSnapGridSize(float Value);
  bool SnapToGrid() const { return snapToGrid_; }
  void SetSnapToGrid(bool Value) { snapToGrid_ = Value; }
  // The grid is shown while editing (never outside design time once loaded).
  bool SnapGridShow() const { return snapGridShow_; }
  void SetSnapGridShow(bool Value) { snapGridShow_ = Value; }
  // Moves and resizes snap to the edges and centres of the selection's siblings.
  bool SnapToLines() const { return snapToLines_; }
  void SetSnapToLines(bool Value) { snapToLines_ = Value; }
  // V on the grid when snapping to it, else V.
  float SnapValue(float V) const;
  // The three flags as streams carry them, and the rule applied once loaded.
  void DefineProperties(TFiler& Filer);
  void Loaded();

  // ---- selection and insertion
  TkxObject* Selection() const { return selected_.Get(); }
  // The selection as a design tool sets it: the old and new selections repainted,
  // OnDesignSelectionChanged (sent by the scene), then the whole scene drawn at once.
  void SetDesignSelection(TkxObject* Value);
  TNotifyEvent OnDesignSelectionChanged;
  void DesignSelectObject(TkxObject* Obj);
  void InsertObjectOfClass(const std::string& ClassName);
  void SetDesignClicked(TkxObject* Obj) { designClicked_ = Obj; }
  // The object an ALT-drag would place the selection into.
  TkxObject* PlaceObject() const { return placeObject_.Get(); }
  // Whether the scene takes a mouse message at the client point (X, Y): 1 when it has no
  // roots, a move or corner resize is under way, an object is there or the point lies in the
  // selection; else 0.
  int DesignHitTest(int X, int Y);

  // ---- the editing state
  TkxDesignDrag DesignDragMode() const { return dragMode_; }
  // The objects added to the selection with Ctrl held.
  std::vector<TkxObject*> DesignAdditionalSelection() const;
  // The siblings the last move or resize snapped to.
  std::vector<TkxVisualObject*> SnapCandidates() const;
  bool GripHot(TkxDesignDrag Grip) const;
  // The menu the last right press opened; null before the first.
  TkxDesignMenu* DesignMenu() const { return designMenu_.get(); }
  TPoint DesignMenuPosition() const { return popupPos_; }
  // The text above the placement target.
  static std::u16string PlacementLabel(TkxObject* Target);

  // ---- what the scene hands over (positions are the scene's)
  // The scene registers with the installed design hook while it lives.
  void JoinDesigner();
  void LeaveDesigner() { designerLink_.Leave(); }
  void MouseDown(TMouseButton Button, TShiftState Shift);
  // Raw is the pointer unsnapped, Last the scene's previous pointer position.
  void MouseMove(TShiftState Shift, const TkxPoint& Raw, const TkxPoint& Last);
  void MouseUp();
  // Frees the selection, never the first root.
  void DeleteKeyReleased();
  void PaintOverlays(TkxCanvas& Canvas);
  // The references to a component that is going away read null.
  void Forget(const TComponent* AComponent);

private:
  TkxVisualObject* DesignSelection() const;
  // The selection when it shows a frame with grips.
  TkxVisualObject* FramedSelection() const;
  // Makes Value the selection, repainting the old and the new one with their grips' room.
  void ChangeDesignSelection(TkxObject* Value);
  void SetPlaceObject(TkxVisualObject* Value);
  void TellDesignerSelection();
  // A press's grip test, selection and Ctrl list.
  void DesignPress(TShiftState Shift);
  void SnapToSiblings(bool Apply);
  TkxPoint SnapPointToSiblings(TkxPoint P);
  void QueueGuideAreas();
  void DesignPopupMenu();
  void SetGridOption(int Tag, bool Checked);
  void DeleteDesignSelection();
  void ToggleDesignHide();
  void CopyDesignSelection();
  void PasteDesignObject();
  void LoadDesignObjectFromFile();
  void AttachDesignObject(TkxObject* Obj);

  TkxSceneCore& scene_;
  TkxDesignerLink designerLink_;
  float snapGridSize_ = 1;
  bool snapToGrid_ = false;
  bool snapGridShow_ = false;
  bool snapToLines_ = true;
  TWeakRef<TkxObject> selected_, placeObject_, designClicked_;
  std::vector<TWeakRef<TkxObject>> additional_;
  TkxDesignDrag dragMode_ = TkxDesignDrag::None;
  std::array<bool, 9> hot_{};
  std::vector<TWeakRef<TkxVisualObject>> snapCandidates_;
  std::vector<TkxRect> guideRects_;
  std::unique_ptr<TkxDesignMenu> designMenu_;
  // Where the design menu was last opened, in screen pixels; (-1, -1) after an insertion.
  TPoint popupPos_{-1, -1};
};

}  // namespace kx
