// The tree view and the list box with 100k items against 1k (or 10k), in real windows with the
// built-in default style, each step run until the loop is idle so that painting counts: building
// and the first paint, a wheel step, a selection by a click, a key press, one item added outside
// an update block, and clearing. Building and clearing are timed per item (ms per 1000 items), so
// the printed ratio is that of the cost per item; the other steps are timed whole, so the ratio
// says how far a step's cost grows with items that are not shown. The animation clock with 10k
// running animations against 10 rounds it off. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kx_ani_clock.h"
#include "kx_animation.h"
#include "kx_class_registry.h"
#include "kx_controls.h"
#include "kx_custom_scene.h"
#include "kx_forms.h"
#include "kx_gtk_test.h"
#include "kx_headless_scene.h"
#include "kx_treeview.h"
#include "kx_window_bench.h"

namespace {

using namespace kx::bench;

constexpr int kSmall = 1000;
constexpr int kWidth = 300, kHeight = 400;

std::u16string ItemText(int I) {
  const std::string s = "item " + std::to_string(I);
  return std::u16string(s.begin(), s.end());
}

// A shown window whose scene holds one control of class T over the whole client.
template <typename T> struct TListWindow {
  TListWindow() {
    Prepare();
    kx_test::StartGtk();
    Form = kx::CreateUnique<kx::TForm>();
    Form->SetBounds(40, 40, kWidth, kHeight);
    Host = kx::Create<kx::TkxScene>(Form.get());
    Host->SetParent(Form.get());
    Host->SetAlign(kx::TAlign::alClient);
    Root = kx::Create<kx::TkxBackground>(Form.get());
    Root->SetBounds(0, 0, float(kWidth), float(kHeight));
    Host->AddObject(Root);
    Control = kx::Create<T>(Form.get());
    Control->SetParent(Root);
    Control->SetAlign(kx::TkxAlign::kaClient);
  }
  // Shows the window and waits for its first paint.
  void Show() {
    Form->Show();
    while (!Form->Showing()) kx::Application().HandleMessage();
    kx_test::Flush();
    RunUntilIdle();
  }
  void Wheel(bool Down) {
    kx_test::SendScroll(*Host, kWidth / 2, kHeight / 2, Down ? GDK_SCROLL_DOWN : GDK_SCROLL_UP);
    RunUntilIdle();
  }
  void Click(double X, double Y) {
    kx_test::SendButton(GDK_BUTTON_PRESS, *Host, X, Y, 1);
    kx_test::SendButton(GDK_BUTTON_RELEASE, *Host, X, Y, 1, GDK_BUTTON1_MASK);
    RunUntilIdle();
  }
  void Key(guint KeyValue) {
    kx_test::SendKey(GDK_KEY_PRESS, *Form, KeyValue);
    kx_test::SendKey(GDK_KEY_RELEASE, *Form, KeyValue);
    RunUntilIdle();
  }

  kx::TOwnedPtr<kx::TForm> Form;
  kx::TkxScene* Host = nullptr;
  kx::TkxBackground* Root = nullptr;
  T* Control = nullptr;
};

using TTreeWindow = TListWindow<kx::TkxTreeView>;
using TListBoxWindow = TListWindow<kx::TkxListBox>;

// N items: N / 10 expanded top-level items with 9 children each.
void FillTree(TTreeWindow& W, int N) {
  kx::TkxTreeView* view = W.Control;
  view->BeginUpdate();
  for (int i = 0; i < N / 10; ++i) {
    auto* top = kx::Create<kx::TkxTreeViewItem>(W.Form.get());
    top->SetText(ItemText(i));
    top->SetParent(view);
    for (int k = 0; k < 9; ++k) {
      auto* sub = kx::Create<kx::TkxTreeViewItem>(W.Form.get());
      sub->SetText(ItemText(k));
      sub->SetParent(top);
    }
  }
  view->EndUpdate();
}

// An item of the list that shows its text through a label, as the design windows' lists do.
kx::TkxListBoxItem* AddListItem(TListBoxWindow& W, int I) {
  auto* item = kx::Create<kx::TkxListBoxItem>(W.Form.get());
  item->SetHeight(19);
  auto* label = kx::Create<kx::TkxLabel>(W.Form.get());
  label->SetAlign(kx::TkxAlign::kaClient);
  label->SetHitTest(false);
  label->SetText(ItemText(I));
  label->SetParent(item);
  item->SetParent(W.Control);
  return item;
}

void FillList(TListBoxWindow& W, int N) {
  W.Control->BeginUpdate();
  for (int i = 0; i < N; ++i) AddListItem(W, i);
  W.Control->EndUpdate();
}

std::unique_ptr<TTreeWindow> ShownTree(int N) {
  auto w = std::make_unique<TTreeWindow>();
  FillTree(*w, N);
  w->Show();
  return w;
}

std::unique_ptr<TListBoxWindow> ShownList(int N) {
  auto w = std::make_unique<TListBoxWindow>();
  FillList(*w, N);
  w->Show();
  return w;
}

// A step on a window of N items and on one of 1k, timed in turns; Flip alternates between the
// two forms of the step (down and up, one row and another).
template <typename Window, typename Step>
void StepInTurns(benchmark::State& State, std::unique_ptr<Window> (*Shown)(int), Step Do) {
  auto large = Shown(int(State.range(0))), small = Shown(kSmall);
  bool flip = false;
  InTurns(
      State,
      [&](bool Large) {
        if (Large) flip = !flip;
        const auto t = TClock::now();
        Do(*(Large ? large : small), flip);
        return Seconds(t);
      },
      1.5);
}

// Clear on a shown window, per 1000 items; the filling is not timed.
template <typename Window> void ClearPerItem(benchmark::State& State, std::unique_ptr<Window> (*Shown)(int)) {
  const int large = int(State.range(0));
  InTurns(
      State,
      [&](bool Large) {
        const int n = Large ? large : kSmall;
        auto w = Shown(n);
        const auto t = TClock::now();
        w->Control->Clear();
        RunUntilIdle();
        return Seconds(t) / n * 1000;
      },
      1.5);
}

auto WheelStep = [](auto& W, bool Down) { W.Wheel(Down); };
auto ClickRow = [](auto& W, bool Second) { W.Click(60, Second ? 50 : 90); };
// Down and Up in turns, to the control a first click focused.
auto UpOrDown = [](auto& W, bool Down) {
  if (!W.Control->IsFocused()) W.Click(60, 50);
  W.Key(Down ? GDK_Down : GDK_Up);
};

// ---- tree view

// Making the window, filling it and its first paint, per 1000 items; freeing is not timed.
void BM_TreeBuildAndFirstPaintPerItem(benchmark::State& State) {
  const int large = int(State.range(0));
  InTurns(
      State,
      [&](bool Large) {
        const int n = Large ? large : kSmall;
        const auto t = TClock::now();
        TTreeWindow w;
        FillTree(w, n);
        w.Show();
        return Seconds(t) / n * 1000;
      },
      1.5);
}
BENCHMARK(BM_TreeBuildAndFirstPaintPerItem)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TreeWheelStep(benchmark::State& State) { StepInTurns(State, ShownTree, WheelStep); }
BENCHMARK(BM_TreeWheelStep)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TreeSelection(benchmark::State& State) { StepInTurns(State, ShownTree, ClickRow); }
BENCHMARK(BM_TreeSelection)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The tree view has no keyboard navigation: the keys only reach it.
void BM_TreeKeyPress(benchmark::State& State) { StepInTurns(State, ShownTree, UpOrDown); }
BENCHMARK(BM_TreeKeyPress)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TreeClearPerItem(benchmark::State& State) { ClearPerItem(State, ShownTree); }
BENCHMARK(BM_TreeClearPerItem)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- list box

void BM_ListBoxWheelStep(benchmark::State& State) { StepInTurns(State, ShownList, WheelStep); }
BENCHMARK(BM_ListBoxWheelStep)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListBoxSelection(benchmark::State& State) { StepInTurns(State, ShownList, ClickRow); }
BENCHMARK(BM_ListBoxSelection)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each key moves the selection.
void BM_ListBoxKeyPress(benchmark::State& State) { StepInTurns(State, ShownList, UpOrDown); }
BENCHMARK(BM_ListBoxKeyPress)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// One item added at the end outside an update block, then freed untimed.
void BM_ListBoxAddOne(benchmark::State& State) {
  auto large = ShownList(int(State.range(0))), small = ShownList(kSmall);
  InTurns(
      State,
      [&](bool Large) {
        TListBoxWindow& w = *(Large ? large : small);
        const auto t = TClock::now();
        kx::TkxListBoxItem* item = AddListItem(w, -1);
        RunUntilIdle();
        const double s = Seconds(t);
        item->Free();
        RunUntilIdle();
        return s;
      },
      1.5);
}
BENCHMARK(BM_ListBoxAddOne)->Arg(10000)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListBoxClearPerItem(benchmark::State& State) { ClearPerItem(State, ShownList); }
BENCHMARK(BM_ListBoxClearPerItem)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- animation clock

// A scene with N looping animations running on the clock, one per object; the objects lie
// outside the scene, so their steps queue no repaints.
struct TRunningAnimations {
  explicit TRunningAnimations(int N) {
    Prepare();
    Scene = kx::Create<kx::TkxHeadlessScene>(nullptr);
    auto* root = kx::Create<kx::TkxVisualObject>(Scene);
    root->Position()->SetPoint(kx::PointOf(-1000, -1000));
    Scene->AddObject(root);
    for (int i = 0; i < N; ++i) Make(root)->Start();
    Spare = Make(root);
  }
  ~TRunningAnimations() {
    Scene->Free();
    kx::FreeAniThread();
  }
  kx::TkxAnimation* Make(kx::TkxVisualObject* Root) {
    auto* shape = kx::Create<kx::TkxVisualObject>(Scene);
    shape->SetParent(Root);
    auto* a = dynamic_cast<kx::TkxAnimation*>(kx::FindClass("TkxFloatAnimation").CreateComponent(Scene));
    a->SetParent(shape);
    kx::SetPropValue(a, "PropertyName", kx::TValue(std::string("Opacity")));
    kx::SetPropValue(a, "StartValue", kx::TValue(0.5f));
    kx::SetPropValue(a, "StopValue", kx::TValue(1.0f));
    a->SetLoop(true);
    a->SetDuration(1000);
    return a;
  }
  kx::TkxHeadlessScene* Scene;
  kx::TkxAnimation* Spare;
};

// Starting and stopping one animation while 10k others run, against 10; the running ones are
// made afresh for each case (untimed), since the process has one clock.
void BM_AniStartStopWith10kRunning(benchmark::State& State) {
  InTurns(
      State,
      [&](bool Large) {
        TRunningAnimations running(Large ? 10000 : 10);
        const auto t = TClock::now();
        for (int i = 0; i < 100; ++i) {
          running.Spare->Start();
          running.Spare->Stop();
        }
        return Seconds(t) / 100;
      },
      1.5);
}
BENCHMARK(BM_AniStartStopWith10kRunning)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ticks per running animation (ms per 1000 animations), 10k running against 10.
void BM_AniTickPerAnimation10kAgainst10(benchmark::State& State) {
  double now = 0;
  kx::SetAniTimeSource([&now] { return now; });
  InTurns(
      State,
      [&](bool Large) {
        const int n = Large ? 10000 : 10;
        TRunningAnimations running(n);
        const auto t = TClock::now();
        for (int i = 0; i < 10; ++i) {
          now += 0.025;
          kx::AniThread()->Tick();
        }
        return Seconds(t) / 10 / n * 1000;
      },
      1.5);
  kx::SetAniTimeSource(nullptr);
}
BENCHMARK(BM_AniTickPerAnimation10kAgainst10)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
