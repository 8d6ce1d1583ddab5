#pragma once
// Popup menus built at run time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kx_component.h"
#include "kx_events.h"
#include "kx_intrect.h"

typedef struct _GtkWidget GtkWidget;

namespace kx {

// An item of a popup menu, owned by the menu (or by the item whose submenu it is in).
class TMenuItem : public TObject {
public:
  ~TMenuItem() override;

  // Items of the item's submenu, which exists once the first one is added.
  TMenuItem* Add(const std::string& Caption, TNotifyEvent OnClick = nullptr);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const { return items_.at(static_cast<std::size_t>(Index)).get(); }

  // UTF-8; "-" makes a separator.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Position in its menu.
  int MenuIndex() const { return index_; }
  std::int64_t Tag = 0;
  // A click toggles the check mark (a radio item: checks it and unchecks the other radio items
  // of its GroupIndex in the same menu) before OnClick.
  bool AutoCheck = false;
  bool RadioItem() const { return radio_; }
  void SetRadioItem(bool Value);
  int GroupIndex = 0;
  // Sender is the item.
  TNotifyEvent OnClick;

  // What a click on the item does: the automatic check, then OnClick.
  void Click();
  GtkWidget* Handle() const { return widget_; }

private:
  friend class TPopupMenu;
  TMenuItem(std::string Caption, int Index, std::vector<std::unique_ptr<TMenuItem>>* Siblings);
  GtkWidget* widget_ = nullptr;
  GtkWidget* submenu_ = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> items_;
  std::vector<std::unique_ptr<TMenuItem>>* siblings_;
  bool radio_ = false;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  int index_;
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
