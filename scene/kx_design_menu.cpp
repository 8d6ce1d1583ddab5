// The design-time popup menu model.
#include "kx_design_menu.h"

#include <utility>

namespace kx {

TkxDesignMenuItem& TkxDesignMenuItem::Add(std::string ItemCaption, std::function<void(TkxDesignMenuItem&)> Handler) {
  TkxDesignMenuItem& item = Items.emplace_back();
  item.Caption = std::move(ItemCaption);
  item.OnClick = std::move(Handler);
  return item;
}

TkxDesignMenuItem* TkxDesignMenuItem::Find(const std::string& ItemCaption) {
  for (TkxDesignMenuItem& i : Items)
    if (i.Caption == ItemCaption) return &i;
  return nullptr;
}

void TkxDesignMenuItem::Click(std::vector<TkxDesignMenuItem>* Siblings) {
  if (CheckItem) Checked = !Checked;
  if (RadioItem) {
    if (Siblings)
      for (TkxDesignMenuItem& s : *Siblings)
        if (s.RadioItem) s.Checked = false;
    Checked = true;
  }
  // The handler may rebuild the menu that holds this item: it runs from a copy.
  if (auto handler = OnClick) handler(*this);
}

TkxDesignMenuItem& TkxDesignMenu::Add(std::string Caption, std::function<void(TkxDesignMenuItem&)> Handler) {
  TkxDesignMenuItem& item = Items.emplace_back();
  item.Caption = std::move(Caption);
  item.OnClick = std::move(Handler);
  return item;
}

namespace {
// The item at a path of captions and the list it stands in; null when some caption is missing.
TkxDesignMenuItem* FindAt(std::vector<TkxDesignMenuItem>& Items, std::initializer_list<std::string> Path,
                          std::vector<TkxDesignMenuItem>** Siblings) {
  std::vector<TkxDesignMenuItem>* level = &Items;
  TkxDesignMenuItem* found = nullptr;
  for (const std::string& caption : Path) {
    found = nullptr;
    for (TkxDesignMenuItem& i : *level)
      if (i.Caption == caption) {
        found = &i;
        break;
      }
    if (!found) return nullptr;
    *Siblings = level;
    level = &found->Items;
  }
  return found;
}
}  // namespace

TkxDesignMenuItem* TkxDesignMenu::Find(std::initializer_list<std::string> Path) {
  std::vector<TkxDesignMenuItem>* siblings = nullptr;
  return FindAt(Items, Path, &siblings);
}

bool TkxDesignMenu::Click(std::initializer_list<std::string> Path) {
  std::vector<TkxDesignMenuItem>* siblings = nullptr;
  TkxDesignMenuItem* found = FindAt(Items, Path, &siblings);
  if (!found) return false;
  found->Click(siblings);
  return true;
}

}  // namespace kx
