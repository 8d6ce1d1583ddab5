/*
 * Builds popup menus from GTK widgets, each wrapped by an item object that owns its widget and its
 * submenu's items. GTK's activate signal enters at ItemActivated, which restores the check mark
 * and calls Click; Click applies the automatic check and then fires OnClick. Program changes to a
 * mark go through SetChecked, which keeps the resulting signal from coming back as a click.
 */
#include "kx_menus.h"

#include <gtk/gtk.h>

#include "kx_application.h"
#include "kx_class_builder.h"

namespace kx {

namespace {

void ItemActivated(GtkMenuItem* W, gpointer Data) {
  auto* item = static_cast<TMenuItem*>(Data);
  // The body runs inside CallGuarded because it is entered from a GTK signal, that is, from C
  // code.
  CallGuarded([item, W] {
    if (GTK_IS_CHECK_MENU_ITEM(W)) {
      // GTK toggles a check item on activation; the mark stays what the program set.
      const bool wanted = item->Checked();
      if (gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(W)) != wanted) item->SetChecked(wanted);
    }
    // Comes after the mark is restored, so that AutoCheck toggles from the program's value and not
    // from GTK's.
    item->Click();
  });
}

}  // namespace

TMenuItem::TMenuItem(std::string Caption, int Index, std::vector<std::unique_ptr<TMenuItem>>* Siblings)
    : siblings_(Siblings), caption_(std::move(Caption)), index_(Index) {
  // The caption decides the widget type once, here. A separator gets no activate handler, and a
  // later SetCaption changes only the text of a check item.
  if (caption_ == "-") {
    widget_ = gtk_separator_menu_item_new();
  } else {
    widget_ = gtk_check_menu_item_new_with_label(caption_.c_str());
    g_signal_connect(widget_, "activate", G_CALLBACK(ItemActivated), this);
  }
  // Turns the floating reference into one this object owns, so the widget stays valid until the
  // destructor releases it, whether or not it sits in a menu.
  g_object_ref_sink(widget_);
  gtk_widget_show(widget_);
}

TMenuItem::~TMenuItem() {
  // Child items go first, while the submenu that contains their widgets still exists.
  items_.clear();
  if (submenu_) g_object_unref(submenu_);
  // Handlers carry this object as data, so they are cut before the widget is destroyed; a later
  // signal would otherwise reach a dead item.
  g_signal_handlers_disconnect_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

void TMenuItem::SetCaption(const std::string& Value) {
  caption_ = Value;
  if (GTK_IS_CHECK_MENU_ITEM(widget_)) gtk_menu_item_set_label(GTK_MENU_ITEM(widget_), Value.c_str());
}

void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  if (!GTK_IS_CHECK_MENU_ITEM(widget_)) return;
  // Setting the mark emits an activation of its own, which must not count as a click.
  g_signal_handlers_block_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), Value);
  g_signal_handlers_unblock_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

void TMenuItem::SetEnabled(bool Value) {
  enabled_ = Value;
  gtk_widget_set_sensitive(widget_, Value);
}

TMenuItem* TMenuItem::Add(const std::string& Caption, TNotifyEvent OnClick) {
  // The submenu is created on the first Add and kept after Clear, so later items reuse it.
  if (!submenu_) {
    submenu_ = gtk_menu_new();
    g_object_ref_sink(submenu_);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget_), submenu_);
  }
  // Count() is read before the push, so it is the new item's index. The item also gets the address
  // of its sibling list for radio groups.
  std::unique_ptr<TMenuItem> item(new TMenuItem(Caption, Count(), &items_));
  item->OnClick = std::move(OnClick);
  gtk_menu_shell_append(GTK_MENU_SHELL(submenu_), item->Handle());
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TMenuItem::Clear() { items_.clear(); }

void TMenuItem::SetRadioItem(bool Value) {
  radio_ = Value;
  if (GTK_IS_CHECK_MENU_ITEM(widget_)) gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(widget_), Value);
}

void TMenuItem::Click() {
  if (AutoCheck) {
    if (!radio_) {
      SetChecked(!checked_);
    } else {
      // Only radio items of the same group in the same list are unchecked; the item itself is then
      // checked, so clicking a checked radio item leaves it checked.
      for (const std::unique_ptr<TMenuItem>& other : *siblings_)
        if (other.get() != this && other->radio_ && other->GroupIndex == GroupIndex) other->SetChecked(false);
      SetChecked(true);
    }
  }
  OnClick(this);
}

KX_IMPLEMENT_CLASS(TPopupMenu) {}

TPopupMenu::TPopupMenu() : menu_(gtk_menu_new()) { g_object_ref_sink(menu_); }

TPopupMenu::~TPopupMenu() {
  // Closes the menu while its widgets are still alive.
  Close();
  items_.clear();
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
}

TMenuItem* TPopupMenu::Add(const std::string& Caption, TNotifyEvent OnClick) {
  std::unique_ptr<TMenuItem> item(new TMenuItem(Caption, Count(), &items_));
  item->OnClick = std::move(OnClick);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item->Handle());
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TPopupMenu::Clear() { items_.clear(); }

void TPopupMenu::Popup(int X, int Y) {
  // GTK calls the position function with only this object as data, so the point is kept in a
  // member.
  at_ = TPoint{X, Y};
  gtk_menu_popup(
      GTK_MENU(menu_), nullptr, nullptr,
      [](GtkMenu*, gint* X, gint* Y, gboolean* PushIn, gpointer Data) {
        const TPoint at = static_cast<TPopupMenu*>(Data)->at_;
        *X = at.X;
        *Y = at.Y;
        *PushIn = TRUE;
      },
      this, 0, gtk_get_current_event_time());
}

bool TPopupMenu::IsOpen() const { return gtk_widget_get_visible(menu_); }

void TPopupMenu::Close() {
  if (IsOpen()) gtk_menu_popdown(GTK_MENU(menu_));
}

}  // namespace kx
