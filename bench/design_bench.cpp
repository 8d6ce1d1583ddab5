// The design windows at size: the style designer opened on 10 and 100 copies of the built-in
// default style against one copy, and the inspector showing a memo's Text row of 1M characters
// against 10k. Each pair runs in turns; "ms_large" is the large case's time scaled down to the
// small case's size (per object, per character), so "ratio" is the cost per object or character
// of the large case over the small one's. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <string>

#include "kx_design_classes.h"
#include "kx_dsgn_styles.h"
#include "kx_gtk_test.h"
#include "kx_headless_scene.h"
#include "kx_memo.h"
#include "kx_property_tree.h"
#include "kx_resources.h"
#include "kx_paired_bench.h"

namespace {

using namespace kx::bench;

void PrepareDesign() {
  static const bool done = [] {
    kx_test::StartGtk();
    kx::test::RegisterDesignWindowClasses();
    kx::RegisterStyleDesignerClasses();
    return true;
  }();
  (void)done;
}

// The default style's text with its styles repeated Copies times under the one root.
std::string DefaultStyleTimes(int Copies) {
  kx::TResourceStream stream("default", "KXSTYLE");
  std::string text(std::size_t(stream.GetSize()), '\0');
  stream.Read(text.data(), text.size());
  const std::size_t first = text.find("\n  object ") + 1;
  const std::size_t last = text.rfind("\nend");
  const std::string head = text.substr(0, first), styles = text.substr(first, last + 1 - first);
  std::string result = head;
  for (int i = 0; i < Copies; ++i) result += styles;
  return result + "end\n";
}

int SubtreeSize(kx::TkxObject* Root) {
  std::vector<kx::TkxObject*> all;
  Root->AddSubtreeToList(all);
  return int(all.size());
}

// EditResources on Resources until its window is on screen with nothing left to do; the window
// is then cancelled. The seconds it took to open, and the objects of the edited tree.
std::pair<double, int> OpenStyleDesigner(kx::TkxResources& Resources) {
  double seconds = 0;
  int objects = 0;
  const auto t = TClock::now();
  kx::Application().QueueIdle([&] {
    kx::TkxStyleDesigner* w = kx::OpenStyleDesigner();
    while (!w->Showing()) kx::Application().HandleMessage();
    RunUntilIdle();
    seconds = Seconds(t);
    objects = w->EditedRoot() ? SubtreeSize(w->EditedRoot()) : 0;
    w->SetModalResult(kx::mrCancel);
  });
  kx::EditResources(&Resources);
  return {seconds, objects};
}

void BM_StyleDesignerOpenAgainst1x(benchmark::State& State) {
  PrepareDesign();
  kx::TOwnedPtr<kx::TkxResources> large = kx::CreateUnique<kx::TkxResources>();
  kx::TOwnedPtr<kx::TkxResources> small = kx::CreateUnique<kx::TkxResources>();
  large->Resource()->SetText(DefaultStyleTimes(int(State.range(0))));
  small->Resource()->SetText(DefaultStyleTimes(1));
  int smallObjects = 0, largeObjects = 0;
  InTurns(
      State,
      [&](bool Large) {
        const auto [seconds, objects] = OpenStyleDesigner(Large ? *large : *small);
        (Large ? largeObjects : smallObjects) = objects;
        return Large ? seconds * double(smallObjects) / double(objects) : seconds;
      },
      1.5);
  State.counters["objects_large"] = largeObjects;
  State.counters["objects_small"] = smallObjects;
}
BENCHMARK(BM_StyleDesignerOpenAgainst1x)->Arg(10)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// The inspector, Height pixels high, on a memo holding Chars characters of text, in a headless
// scene with the default style.
struct TInspectedMemo {
  TInspectedMemo(int Chars, int Height) {
    scene = kx::Create<kx::TkxHeadlessScene>(nullptr);
    scene->SetSize(300, Height);
    inspector = kx::Create<kx::TkxInspector>(scene);
    inspector->SetBounds(0, 0, 300, float(Height));
    scene->AddObject(inspector);
    memo = kx::Create<kx::TkxMemo>(scene);
    std::u16string text;
    text.reserve(std::size_t(Chars));
    for (int i = 0; int(text.size()) < Chars; ++i) text += i % 12 == 11 ? u' ' : char16_t(u'a' + i % 26);
    text.resize(std::size_t(Chars));
    memo->SetText(text);
    scene->PaintAll();
  }
  ~TInspectedMemo() { scene->Free(); }
  // Seconds from choosing the memo to its Text row shown: its editor holds the whole text, all
  // of it selected, and the inspector is painted.
  double ShowTextRow() {
    const auto t = TClock::now();
    inspector->SetSelectedObject(memo);
    inspector->SetSelected(inspector->RowByPath("Text"));
    scene->PaintAll();
    const double s = Seconds(t);
    inspector->SetSelectedObject(nullptr);
    scene->PaintAll();
    return s;
  }
  kx::TkxHeadlessScene* scene;
  kx::TkxInspector* inspector;
  kx::TkxMemo* memo;
};

void BM_InspectorTextRowAgainst10k(benchmark::State& State) {
  PrepareDesign();
  const int chars = int(State.range(0)), smallChars = 10000;
  TInspectedMemo large(chars, 400), small(smallChars, 400);
  InTurns(
      State,
      [&](bool Large) {
        return Large ? large.ShowTextRow() * double(smallChars) / double(chars) : small.ShowTextRow();
      },
      1.5);
}
BENCHMARK(BM_InspectorTextRowAgainst10k)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A paint of the inspector showing the memo's rows, its Text row in view with another row
// chosen, so that the Text row's value label shows.
void BM_InspectorPaintWithTextLabelAgainst10k(benchmark::State& State) {
  PrepareDesign();
  const int chars = int(State.range(0)), smallChars = 10000;
  TInspectedMemo large(chars, 1000), small(smallChars, 1000);
  for (TInspectedMemo* m : {&large, &small}) {
    m->inspector->SetSelectedObject(m->memo);
    m->inspector->SetSelected(m->inspector->RowByPath("Name"));
    m->scene->PaintAll();
  }
  InTurns(
      State,
      [&](bool Large) {
        TInspectedMemo& m = Large ? large : small;
        const auto t = TClock::now();
        m.inspector->RequestRepaint();
        m.scene->PaintAll();
        const double s = Seconds(t);
        return Large ? s * double(smallChars) / double(chars) : s;
      },
      1.5);
}
BENCHMARK(BM_InspectorPaintWithTextLabelAgainst10k)
    ->Arg(1000000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
