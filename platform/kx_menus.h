#pragma once
// Popup menus built at run time.
#include <memory>
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_events.h"
#include "kx_intrect.h"

typedef struct _GtkWidget GtkWidget;

namespace kx {

// An item of a popup menu, owned by the menu.
class TMenuItem : public TObject {
public:
  ~TMenuItem() override;

  // UTF-8; "-" makes a separator.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Position in its menu.
  int MenuIndex() const { return index_; }
  // Sender is the item.
  TNotifyEvent OnClick;

  // What a click on the item does: OnClick.
  void Click();
  GtkWidget* Handle() const { return widget_; }

private:
  friend class TPopupMenu;
  TMenuItem(std::string Caption, int Index);
  void Rebuild();
  GtkWidget* widget_ = nullptr;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  int index_;
  bool updating_ = false;
};

class TPopupMenu : public TComponent {
  KX_CLASS(TPopupMenu, TComponent)
  TPopupMenu();
  ~TPopupMenu() override;

  TMenuItem* Add(const std::string& Caption, TNotifyEvent OnClick = nullptr);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const { return items_.at(static_cast<std::size_t>(Index)).get(); }

  // Opens the menu with its top-left corner at the screen point.
  void Popup(int X, int Y);
  bool IsOpen() const;
  void Close();
  GtkWidget* Handle() const { return menu_; }

  // The component the menu was last opened for; reads null once that component is freed.
  TWeakRef<TComponent> PopupComponent;

private:
  GtkWidget* menu_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
  TPoint at_{};
};

}  // namespace kx
