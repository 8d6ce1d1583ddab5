// Reading a text component stream of a few thousand nested objects into objects, against
// parsing the same text alone, and writing the objects back as text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kx_platform.h"

namespace kxbench {

// Builds one tree of nodes, turns it into text once, and times three jobs on that text. Text()
// registers the node class and caches what MakeText writes, so each benchmark calls it before its
// loop to keep that work out of the timing. The parse benchmark and the read benchmark share the
// same text-to-binary step, so the gap between them is the cost of making, filling and freeing the
// objects. Nodes hang together in two ways: the root owns them as components, while the parent and
// child links give the nesting.
KX_ENUM(TBenchAlign, baNone, baTop, baLeft, baClient)

class TBenchPoint : public kx::TPersistent {
  KX_CLASS(TBenchPoint, kx::TPersistent)
  float X = 0, Y = 0;
};

KX_IMPLEMENT_CLASS(TBenchPoint) {
  b.Property("X", &TBenchPoint::X, &TBenchPoint::X).Default(0.0f);
  b.Property("Y", &TBenchPoint::Y, &TBenchPoint::Y).Default(0.0f);
}

class TBenchNode : public kx::TComponent {
  KX_CLASS(TBenchNode, kx::TComponent)
  ~TBenchNode() override {
    // A set parent_ means this node is in that parent's children_, so the search finds it.
    if (parent_) parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
    // Each child is taken off the list and loses its parent_ before Free, so its own destructor
    // doesn't search this list while the loop is emptying it.
    while (!children_.empty()) {
      TBenchNode* c = children_.front();
      children_.erase(children_.begin());
      c->parent_ = nullptr;
      c->Free();
    }
  }
  void SetParentComponent(kx::TComponent* Value) override {
    if (auto* p = dynamic_cast<TBenchNode*>(Value)) {
      parent_ = p;
      p->children_.push_back(this);
    }
  }
  bool HasParent() const override { return parent_ != nullptr; }
  kx::TComponent* GetParentComponent() const override { return parent_; }
  // Children go out in the order they were attached, and the second argument plays no part in the
  // choice.
  void GetChildren(const kx::TGetChildProc& Proc, kx::TComponent*) override {
    for (TBenchNode* c : children_) Proc(c);
  }
  TBenchPoint* GetPosition() const { return position_.get(); }
  TBenchNode* AddChild(TBenchNode* C) {
    C->parent_ = this;
    children_.push_back(C);
    return C;
  }

  float Width = 50, Height = 50, Opacity = 1;
  TBenchAlign Align = TBenchAlign::baNone;
  bool Visible = true;
  std::string ResourceName, Color = "#FFFFFFFF";
  std::u16string Text;

private:
  TBenchNode* parent_ = nullptr;
  std::vector<TBenchNode*> children_;
  std::unique_ptr<TBenchPoint> position_ = std::make_unique<TBenchPoint>();
};

// Each default equals the member's initializer, so a property missing from the text still has the
// right value in a fresh node.
KX_IMPLEMENT_CLASS(TBenchNode) {
  b.Property("Position", &TBenchNode::GetPosition);
  b.Property("Width", &TBenchNode::Width, &TBenchNode::Width).Default(50.0f);
  b.Property("Height", &TBenchNode::Height, &TBenchNode::Height).Default(50.0f);
  b.Property("Opacity", &TBenchNode::Opacity, &TBenchNode::Opacity).Default(1.0f);
  b.Property("Align", &TBenchNode::Align, &TBenchNode::Align).Default(TBenchAlign::baNone);
  b.Property("Visible", &TBenchNode::Visible, &TBenchNode::Visible).Default(true);
  b.Property("ResourceName", &TBenchNode::ResourceName, &TBenchNode::ResourceName).Default("");
  b.Property("Color", &TBenchNode::Color, &TBenchNode::Color).Default("#FFFFFFFF");
  b.Property("Text", &TBenchNode::Text, &TBenchNode::Text).Default(u"");
}

// A root with 23 styles of 4 levels: about 2,000 objects and 200 KB of text.
std::string MakeText() {
  auto root = kx::CreateUnique<TBenchNode>();
  root->Width = 548;
  int n = 0;
  auto fill = [&](TBenchNode* node, int depth) {
    node->GetPosition()->X = static_cast<float>(n % 97) * 1.5f;
    if (n % 2 == 0) node->GetPosition()->Y = static_cast<float>(n % 31);
    if (n % 3 == 0) node->Width = 20.0f + static_cast<float>(n % 50);
    // Five of every eight nodes stay baNone: n = 0 to 4 give 0, then 5, 6 and 7 give 1, 2 and 3.
    node->Align = static_cast<TBenchAlign>(n % 8 < 4 ? 0 : n % 4);
    // The number stays within 100000 to 999999, so the string is "#FF" plus six digits, as in
    // "#FF100004" for n = 4.
    if (n % 4 == 0) node->Color = "#FF" + std::to_string(100000 + n % 900000);
    if (depth == 1) node->ResourceName = "style" + std::to_string(n);
    if (n % 6 == 0) node->Text = u"label";
    ++n;
  };
  // Depth first: a top-level node and its descendants take 1 + 4 + 16 + 64 = 85 numbers, so the
  // styles are named style0, style85, style170 and so on. 23 * 85 gives 1,955 nodes below the
  // root.
  std::function<void(TBenchNode*, int)> grow = [&](TBenchNode* parent, int depth) {
    if (depth > 4) return;
    const int count = depth == 1 ? 23 : 4;
    for (int i = 0; i < count; ++i) {
      // The root is the owner at every depth; only the parent changes.
      TBenchNode* c = parent->AddChild(kx::Create<TBenchNode>(root.get()));
      fill(c, depth);
      grow(c, depth + 1);
    }
  };
  grow(root.get(), 1);
  kx::TStringStream s;
  kx::WriteComponentText(s, root.get());
  return s.DataString();
}

const std::string& Text() {
  static const std::string text = [] {
    kx::RegisterClasses<TBenchNode>();
    return MakeText();
  }();
  return text;
}

void BM_ParseTextOnly(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    kx::TStringStream in(text);
    kx::TMemoryStream bin;
    kx::ObjectTextToBinary(in, bin);
    benchmark::DoNotOptimize(bin.Memory());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTextOnly)->Unit(benchmark::kMillisecond);

void BM_ReadTextIntoObjects(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    kx::TStringStream in(text);
    kx::TMemoryStream bin;
    kx::ObjectTextToBinary(in, bin);
    // The conversion has just written to bin, so it's rewound for the reader.
    bin.SetPosition(0);
    // Made inside the loop, so freeing the whole tree is timed too.
    auto root = kx::CreateUnique<TBenchNode>();
    kx::TReader reader(bin);
    reader.OnSetName = [](kx::TReader&, kx::TComponent*, std::string& n) { n.clear(); };
    reader.ReadRootComponent(root.get());
    benchmark::DoNotOptimize(root.get());
    // The root isn't among its own components, hence the 1.
    state.counters["objects"] = root->ComponentCount() + 1;
    state.counters["text_kb"] = static_cast<double>(text.size()) / 1024;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadTextIntoObjects)->Unit(benchmark::kMillisecond);

void BM_WriteObjectsAsText(benchmark::State& state) {
  const std::string& text = Text();
  kx::TStringStream in(text);
  auto root = kx::CreateUnique<TBenchNode>();
  // Read once ahead of the loop, so only the writing is timed.
  kx::ReadComponentText(in, root.get());
  for (auto _ : state) {
    kx::TStringStream out;
    kx::WriteComponentText(out, root.get());
    benchmark::DoNotOptimize(out.Memory());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteObjectsAsText)->Unit(benchmark::kMillisecond);

}  // namespace kxbench
