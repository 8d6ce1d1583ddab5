#pragma once
// The start-up registration of the controls unit: the built-in default style as the linked-in
// resource ("default", "KXSTYLE"), then the unit's object categories.
namespace kx {

// Generated at build time from styles/default.kxstyle.
void RegisterDefaultStyleResource();

// The default style first, then the categories "Popup", "Windows", "Controls", "Layout" and
// "HUD" with the classes of this unit.
void RegisterControlClasses();

}  // namespace kx
