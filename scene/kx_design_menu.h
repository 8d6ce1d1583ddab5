#pragma once
// TkxDesignMenu: the design-time popup menu of a scene as data: captions, check and radio marks,
// tags and click handlers. The scene core builds and runs it; a window host only shows it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kx {

struct TkxDesignMenuItem {
  std::string Caption;
  // A check item toggles its mark when clicked, a radio item sets its own and clears the other
  // radio items beside it; the handler then sees the mark as it stands.
  bool CheckItem = false;
  bool RadioItem = false;
  bool Checked = false;
  std::int64_t Tag = 0;
  std::function<void(TkxDesignMenuItem&)> OnClick;
  std::vector<TkxDesignMenuItem> Items;

  TkxDesignMenuItem& Add(std::string ItemCaption, std::function<void(TkxDesignMenuItem&)> Handler = nullptr);
  // The item of the submenu with this caption, or null.
  TkxDesignMenuItem* Find(const std::string& ItemCaption);
  // The automatic mark (check or radio among Siblings), then OnClick.
  void Click(std::vector<TkxDesignMenuItem>* Siblings = nullptr);
};

class TkxDesignMenu {
public:
  std::vector<TkxDesignMenuItem> Items;
  TkxDesignMenuItem& Add(std::string Caption, std::function<void(TkxDesignMenuItem&)> Handler = nullptr);
  // The item at a path of captions ("Grid", "Snap to lines"), or null.
  TkxDesignMenuItem* Find(std::initializer_list<std::string> Path);
  // Clicks the item at the path; false when there is none.
  bool Click(std::initializer_list<std::string> Path);
};

}  // namespace kx
