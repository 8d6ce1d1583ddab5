/*
 * Implements a small family of streamable objects: their published properties, copying, custom
 * stream data and parent-child links. The class blocks publish members by name, and
 * DefineProperties adds values that have no published property of their own form. Nodes hold their
 * children as plain pointers and own their brush, point, bounds and items, so detaching and
 * freeing must keep both ends of a parent link in step. Compound nodes build their parts in
 * Initialize, after construction. RegisterTestClasses makes the classes known by name.
 */
#include "test_classes.h"

#include <algorithm>

namespace kxtest {

using namespace kx;

// ---- TTestPoint

KX_IMPLEMENT_CLASS(TTestPoint) {
  // The defaults repeat the fields' initial values in the class; keep the two equal, since a
  // default describes a fresh object.
  b.Property("X", &TTestPoint::GetX, &TTestPoint::SetX).Default(0.0f);
  b.Property("Y", &TTestPoint::GetY, &TTestPoint::SetY).Default(0.0f);
}

void TTestPoint::SetX(float V) {
  // An unchanged value raises no event. NaN differs from itself, so setting NaN notifies each
  // time.
  if (V == X) return;
  X = V;
  OnChange(this);
}

void TTestPoint::SetY(float V) {
  if (V == Y) return;
  Y = V;
  OnChange(this);
}

// Writes the fields directly instead of calling the setters, so a copy raises one OnChange rather
// than up to two, and raises it even when nothing differs. A null or foreign source fails the cast
// and goes to the base class.
void TTestPoint::Assign(const TPersistent* Source) {
  if (const auto* p = dynamic_cast<const TTestPoint*>(Source)) {
    X = p->X;
    Y = p->Y;
    OnChange(this);
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TTestBounds

KX_IMPLEMENT_CLASS(TTestBounds) {
  // The edges stay reachable by name but are not stored one by one; DefineProperties writes them
  // together as "Rect".
  b.Property("left", &TTestBounds::Left, &TTestBounds::Left).Stored(false);
  b.Property("top", &TTestBounds::Top, &TTestBounds::Top).Stored(false);
  b.Property("right", &TTestBounds::Right, &TTestBounds::Right).Stored(false);
  b.Property("bottom", &TTestBounds::Bottom, &TTestBounds::Bottom).Stored(false);
}

void TTestBounds::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  // The closing condition tells the filer whether there is anything to write. Bounds of four zeros
  // are left out, which matches what a new object holds.
  Filer.DefineProperty(
      "Rect",
      [this](TReader& R) {
        const std::string t = R.ReadString();
        double v[4];
        std::string_view rest = t;
        // The length is tested first because front() and back() need a non-empty view, and size()
        // - 2 would wrap around below two characters.
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') throw EReadError("Invalid rect " + t);
        rest = rest.substr(1, rest.size() - 2);
        for (int i = 0; i < 4; ++i) {
          const auto comma = rest.find(',');
          // The first three numbers must be followed by a comma and the fourth must not. For
          // "(1,2,3)" the third pass finds no comma and throws; for "(1,2,3,4,5)" the fourth pass
          // finds one and throws. On the last pass comma is npos, so substr takes the whole rest.
          if ((comma == std::string_view::npos) != (i == 3) || !TryTextToFloat(rest.substr(0, comma), v[i]))
            throw EReadError("Invalid rect " + t);
          rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        // Assigned only after all four numbers have parsed, so a malformed text leaves the bounds
        // as they were.
        Left = static_cast<float>(v[0]);
        Top = static_cast<float>(v[1]);
        Right = static_cast<float>(v[2]);
        Bottom = static_cast<float>(v[3]);
      },
      [this](TWriter& W) {
        // FloatToText writes a point whatever the locale, which leaves the comma free to separate
        // the numbers.
        W.WriteString("(" + FloatToText(Left) + "," + FloatToText(Top) + "," + FloatToText(Right) + "," +
                      FloatToText(Bottom) + ")");
      },
      Left != 0 || Top != 0 || Right != 0 || Bottom != 0);
}

void TTestBounds::Assign(const TPersistent* Source) {
  if (const auto* p = dynamic_cast<const TTestBounds*>(Source)) {
    Left = p->Left;
    Top = p->Top;
    Right = p->Right;
    Bottom = p->Bottom;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TTestBrush

KX_IMPLEMENT_CLASS(TTestBrush) {
  b.Property("Color", &TTestBrush::Color, &TTestBrush::Color).Default("#FF000000");
  b.Property("Kind", &TTestBrush::Kind, &TTestBrush::Kind).Default(TTestMode::tmFirst);
  b.Property("Origin", &TTestBrush::GetOrigin, &TTestBrush::SetOrigin);
}

TTestBrush::TTestBrush() : origin_(std::make_unique<TTestPoint>()) {}

void TTestBrush::Assign(const TPersistent* Source) {
  if (const auto* p = dynamic_cast<const TTestBrush*>(Source)) {
    Color = p->Color;
    Kind = p->Kind;
    // Copies into the existing point instead of sharing it: each brush keeps its own, pointers
    // from GetOrigin stay valid, and the point's OnChange fires.
    origin_->Assign(p->origin_.get());
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TTestItem

KX_IMPLEMENT_CLASS(TTestItem) {
  b.Property("Color", &TTestItem::Color, &TTestItem::Color);
  b.Property("Offset", &TTestItem::Offset, &TTestItem::Offset);
  b.Property("Target", &TTestItem::GetTarget, &TTestItem::SetTarget);
}

// Copies the plain values only; Target keeps pointing where it did.
void TTestItem::Assign(const TPersistent* Source) {
  if (const auto* p = dynamic_cast<const TTestItem*>(Source)) {
    Color = p->Color;
    Offset = p->Offset;
    return;
  }
  TPersistent::Assign(Source);
}

KX_IMPLEMENT_CLASS(TTestItems) {}

// ---- TTestNode

KX_IMPLEMENT_CLASS(TTestNode) {
  // Not stored as a value, because the parent is restored through SetParentComponent.
  b.Property("Parent", &TTestNode::GetParent, &TTestNode::SetParent).Stored(false);
  b.Property("Int32", &TTestNode::Int32, &TTestNode::Int32).Default(0);
  b.Property("Int64", &TTestNode::Int64, &TTestNode::Int64).Default(0);
  b.Property("Letter", &TTestNode::Letter, &TTestNode::Letter).Default('a');
  b.Property("Mode", &TTestNode::Mode, &TTestNode::Mode).Default(TTestMode::tmNone);
  b.Property("Options", &TTestNode::Options, &TTestNode::Options).Default(TTestOptions{});
  b.Property("Single", &TTestNode::Single, &TTestNode::Single).Default(0.0f);
  b.Property("Double", &TTestNode::Double, &TTestNode::Double).Default(0.0);
  // No default is given here; IsFlagStored decides, and it returns the flag itself, so only true
  // is stored.
  b.Property("Flag", &TTestNode::Flag, &TTestNode::Flag).Stored(&TTestNode::IsFlagStored);
  b.Property("Text", &TTestNode::Text, &TTestNode::Text).Default("");
  b.Property("Caption", &TTestNode::Caption, &TTestNode::Caption).Default(u"");
  b.Property("Ref", &TTestNode::GetRef, &TTestNode::SetRef);
  b.Property("Fill", &TTestNode::GetFill, &TTestNode::SetFill);
  // Position, Margins and Items have no setter: the node owns these objects for life, and only
  // their contents can change.
  b.Property("Position", &TTestNode::GetPosition);
  b.Property("Margins", &TTestNode::GetMargins);
  b.Property("Items", &TTestNode::GetItems).Stored(&TTestNode::AreItemsStored);
  b.Property("OnClick", &TTestNode::OnClick, &TTestNode::OnClick);
  b.Property("OnValue", &TTestNode::OnValue, &TTestNode::OnValue);
  b.Property("IsMouseOver", &TTestNode::IsMouseOver);
}

TTestNode::TTestNode()
    : fill_(std::make_unique<TTestBrush>()),
      position_(std::make_unique<TTestPoint>()),
      margins_(std::make_unique<TTestBounds>()),
      items_(std::make_unique<TTestItems>()) {}

void TTestNode::Initialize() {
  inherited::Initialize();
  // Recorded here rather than in the constructor, where virtual calls would not yet reach a
  // derived class.
  InitializedAs = ClassName();
}

TTestNode::~TTestNode() {
  // Detach from the parent, then free the children first to last.
  if (parent_) parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
  parent_ = nullptr;
  while (!children_.empty()) {
    // The front is fetched afresh on each pass, so the loop still holds if freeing one child
    // removes others from the list.
    TTestNode* c = children_.front();
    children_.erase(children_.begin());
    // Cleared before Free, because the child's destructor would otherwise search the list it has
    // just left and pass end() to erase.
    c->parent_ = nullptr;
    c->Free();
  }
}

// Keeps parent_ and the parent's list in agreement. Setting the same parent again returns early,
// so the child keeps its place; a new parent gets it as the last child, and null just detaches it.
void TTestNode::SetParent(TTestNode* Value) {
  if (Value == parent_) return;
  if (parent_) parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
  parent_ = Value;
  if (parent_) parent_->children_.push_back(this);
}

void TTestNode::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Root;
  // Walks a copy, so that Proc may change the child list. Children with Stored off are skipped,
  // which is how a compound hides its parts.
  for (TTestNode* c : std::vector<TTestNode*>(children_))
    if (c->Stored) Proc(c);
}

void TTestNode::SetParentComponent(TComponent* Value) {
  // Null or a component that is no node leaves the current parent in place.
  if (auto* p = dynamic_cast<TTestNode*>(Value)) SetParent(p);
}

void TTestNode::Loaded() {
  inherited::Loaded();
  ++LoadedCount;
  // Nodes that share one log record the order in which loading completed.
  if (LoadLog) LoadLog->push_back(Name());
}

void TTestNode::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& S) {
        // The stream holds just this property's bytes, so its size is the length of Data. Zero
        // bytes skip the transfer, since data() of an empty vector may be null.
        Data.resize(static_cast<std::size_t>(S.GetSize()));
        if (!Data.empty()) S.ReadBuffer(Data.data(), Data.size());
      },
      [this](TStream& S) {
        if (!Data.empty()) S.WriteBuffer(Data.data(), Data.size());
      },
      !Data.empty());
  Filer.DefineProperty(
      "Lines",
      [this](TReader& R) {
        // Reading replaces the old lines instead of adding to them. The begin and end calls must
        // pair up with those of the writer.
        Lines.clear();
        R.ReadListBegin();
        while (!R.EndOfList()) Lines.push_back(R.ReadWideString());
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (const auto& l : Lines) W.WriteWideString(l);
        W.WriteListEnd();
      },
      !Lines.empty());
}

// ---- TTestDerived

KX_IMPLEMENT_CLASS(TTestDerived) {
  // Publishes Int32 again with default 7, the value the constructor sets; change both together.
  b.Property("Int32", &TTestDerived::Int32, &TTestDerived::Int32).Default(7);
  b.Property("Hidden", &TTestDerived::Hidden, &TTestDerived::Hidden).Default(1.0f);
  b.Property("Extra", &TTestDerived::Extra, &TTestDerived::Extra).Default("");
}

// ---- TTestForm

KX_IMPLEMENT_CLASS(TTestForm) {
  // Published names let streamed events such as OnClick refer to a handler by its text.
  b.Method("ButtonClick", &TTestForm::ButtonClick);
  b.Method("ValueChanged", &TTestForm::ValueChanged);
  b.Field("Button1", &TTestForm::Button1);
}

void TTestForm::ButtonClick(TObject* Sender) {
  const auto* c = dynamic_cast<TComponent*>(Sender);
  // A sender that is not a component, null included, is logged as "?".
  Calls.push_back("ButtonClick:" + (c ? c->Name() : std::string("?")));
}

void TTestForm::ValueChanged(TObject* Sender, int Value) {
  (void)Sender;
  Calls.push_back("ValueChanged:" + std::to_string(Value));
}

KX_IMPLEMENT_CLASS(TTestCompound) {
  b.Property("Caption1", &TTestCompound::GetLabel);
  b.Property("Editor", &TTestCompound::GetEditor);
  b.Property("EditorRef", &TTestCompound::GetEditorRef, &TTestCompound::SetEditorRef).Stored(false);
}

void TTestCompound::Initialize() {
  inherited::Initialize();
  auto part = [this](const char* Name) {
    // The compound owns each part and is also its parent. Stored is off so that GetChildren does
    // not report the part, which would write it a second time beside the nested property.
    auto* p = Create<TTestNode>(this);
    p->SetName(Name);
    p->SetSubComponent(true);
    p->Stored = false;
    p->SetParent(this);
    return p;
  };
  // Creation order sets the child order: Label is child 0 and Editor is child 1.
  label_ = part("Label");
  editor_ = part("Editor");
}

void RegisterTestClasses() {
  RegisterClasses<TTestNode, TTestDerived, TTestCompound, TTestForm, TTestBrush, TTestPoint, TTestItem>();
}

}  // namespace kxtest
