// Fuzzes text typed into the property inspector (and given to a property editor's SetValue) for
// every published property of a few objects in a scene: a rectangle with a shadow, a text, a
// path, a button, two animations and a brush, with the objects they own, listed as the inspector
// lists them. Text that a property
// refuses leaves every value of the objects as it was; what it takes paints, and the objects
// still write and read back as a tree.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_startup.h"
#include "kx_ani.h"
#include "kx_animation.h"
#include "kx_buttons.h"
#include "kx_effects.h"
#include "kx_headless_scene.h"
#include "kx_property_tree.h"
#include "kx_shape.h"
#include "kx_streaming.h"
#include "kx_text.h"

namespace {

struct TRow {
  kx::TObject* Instance;
  const kx::TPropInfo* Prop;
};

// The rows the inspector shows for Instance: every property but events, and those of each owned
// value that is not a scene object, once each.
void AddRows(std::vector<TRow>& Rows, kx::TObject* Instance, std::vector<const kx::TObject*>& Path) {
  if (!Instance || std::find(Path.begin(), Path.end(), Instance) != Path.end()) return;
  Path.push_back(Instance);
  for (const kx::TPropInfo* prop : Instance->ClassInfo().Properties()) {
    if (prop->Kind() == kx::TPropKind::pkMethod) continue;
    Rows.push_back({Instance, prop});
    if (!kx::IsObjectKind(prop->Kind())) continue;
    kx::TObject* value = nullptr;
    try {
      value = prop->GetObject(Instance);
    } catch (const std::exception&) {
    }
    if (value && !dynamic_cast<kx::TkxObject*>(value)) AddRows(Rows, value, Path);
  }
  Path.pop_back();
}

std::vector<std::u16string> Shown(const std::vector<TRow>& Rows) {
  std::vector<std::u16string> texts;
  for (const TRow& r : Rows) {
    try {
      texts.push_back(kx::PropertyValueText(r.Instance, *r.Prop));
    } catch (const kx::Exception&) {
      texts.push_back(u"<unreadable>");
    }
  }
  return texts;
}

// Writes Obj as a tree and reads it back, as the design clipboard does with what was edited.
void CheckTreeReadsBack(kx::TkxObject* Obj) {
  kx::TStringStream text;
  kx::WriteObjectTree(Obj, text);
  text.SetPosition(0);
  kx::TOwnedPtr<kx::TkxObject> back(kx::ReadObjectTree(nullptr, text));
  kxfuzz::Check(back != nullptr);
}

}  // namespace

// Input: two bytes choose the row, one its way in (the inspector's wide text or a property
// editor's UTF-8 text), the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kxfuzz::StartOnce();
  if (Size < 3) return 0;
  const unsigned choice = unsigned(Data[0]) | unsigned(Data[1]) << 8;
  const bool wide = (Data[2] & 1) == 0;
  const std::string typed(reinterpret_cast<const char*>(Data + 3), Size - 3);

  kx::TkxHeadlessScene* scene = kx::Create<kx::TkxHeadlessScene>(nullptr);
  scene->SetSize(64, 48);
  auto* root = kx::Create<kx::TkxRectangle>(scene);
  root->SetSizeSilent(64, 48);
  scene->AddObject(root);
  auto* text = kx::Create<kx::TkxText>(scene);
  text->SetText(u"Text");
  text->SetParent(root);
  auto* button = kx::Create<kx::TkxButton>(scene);
  button->SetText(u"OK");
  button->SetParent(root);
  auto* animation = kx::Create<kx::TkxFloatAnimation>(scene);
  animation->SetParent(text);
  animation->SetTrigger("IsMouseOver=true");
  auto* colors = kx::Create<kx::TkxColorAnimation>(scene);
  colors->SetParent(root);
  auto* shadow = kx::Create<kx::TkxShadowEffect>(scene);
  shadow->SetParent(root);
  auto* shape = kx::Create<kx::TkxPath>(scene);
  shape->SetParent(root);
  shape->Data()->SetData("M 0,0 L 10,10 L 0,10 Z");
  auto brush = std::make_unique<kx::TkxBrush>(kx::TkxBrushStyle::kxBrushGradient, 0xFF336699u);

  std::vector<TRow> rows;
  std::vector<const kx::TObject*> path;
  const std::initializer_list<kx::TObject*> inspected{root, text, shape, button, animation, colors, shadow, brush.get()};
  for (kx::TObject* o : inspected) AddRows(rows, o, path);
  const TRow row = rows[choice % rows.size()];

  const std::vector<std::u16string> before = Shown(rows);
  bool refused = false;
  try {
    kx::SetPropValue(row.Instance, *row.Prop, wide ? kx::TValue(kx::Utf8ToUtf16(typed)) : kx::TValue(typed));
  } catch (const kx::Exception&) {
    refused = true;
  }
  if (refused) {
    kxfuzz::Check(Shown(rows) == before);
  } else {
    (void)Shown(rows);
    // A trigger's conditions are read when it fires.
    (void)kx::EvaluateTriggerConditions(text, animation->Trigger());
    scene->PaintAll();
    CheckTreeReadsBack(root);
  }
  brush.reset();
  scene->Free();
  return 0;
}
