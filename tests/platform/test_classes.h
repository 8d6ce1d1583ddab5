#pragma once
// Small classes that exercise every property kind, owned objects, collections, defined
// properties, the children protocol and published methods.
#include <memory>
#include <string>
#include <vector>

#include "kx_platform.h"

namespace kxtest {

KX_ENUM(TTestMode, tmNone, tmFirst, tmSecond, tmThird)
KX_ENUM(TTestOption, toBold, toItalic, toUnderline)
using TTestOptions = kx::TSet<TTestOption>;

class TTestPoint : public kx::TPersistent {
  KX_CLASS(TTestPoint, kx::TPersistent)
  float X = 0, Y = 0;
  kx::TNotifyEvent OnChange;
  float GetX() const { return X; }
  float GetY() const { return Y; }
  void SetX(float V);
  void SetY(float V);
  void Assign(const kx::TPersistent* Source) override;
};

class TTestBounds : public kx::TPersistent {
  KX_CLASS(TTestBounds, kx::TPersistent)
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  // The four values are streamed together as the defined text property "Rect".
  void DefineProperties(kx::TFiler& Filer) override;
  void Assign(const kx::TPersistent* Source) override;
};

class TTestBrush : public kx::TPersistent {
  KX_CLASS(TTestBrush, kx::TPersistent)
  TTestBrush();
  std::string Color = "#FF000000";
  TTestMode Kind = TTestMode::tmFirst;
  TTestPoint* GetOrigin() const { return origin_.get(); }
  void SetOrigin(const TTestPoint* V) { origin_->Assign(V); }
  void Assign(const kx::TPersistent* Source) override;

private:
  std::unique_ptr<TTestPoint> origin_;
};

class TTestNode;

class TTestItem : public kx::TCollectionItem {
  KX_CLASS(TTestItem, kx::TCollectionItem)
  std::string Color;
  float Offset = 0;
  kx::TWeakRef<TTestNode> Target;
  TTestNode* GetTarget() const { return Target.Get(); }
  void SetTarget(TTestNode* V) { Target = V; }
  void Assign(const kx::TPersistent* Source) override;
};

class TTestItems : public kx::TCollection {
  KX_CLASS(TTestItems, kx::TCollection)
  TTestItems() : TCollection(TTestItem::StaticClassInfo()) {}
};

// A node of a tree: the parent's child list orders its children; the owner frees them.
class TTestNode : public kx::TComponent {
  KX_CLASS(TTestNode, kx::TComponent)
  TTestNode();
  ~TTestNode() override;
  void Initialize() override;

  TTestNode* GetParent() const { return parent_; }
  void SetParent(TTestNode* Value);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TTestNode* Child(int I) const { return children_[static_cast<std::size_t>(I)]; }
  bool Stored = true;

  // All property kinds.
  std::int32_t Int32 = 0;
  std::int64_t Int64 = 0;
  char Letter = 'a';
  TTestMode Mode = TTestMode::tmNone;
  TTestOptions Options;
  float Single = 0;
  double Double = 0;
  bool Flag = false;
  std::string Text;
  std::u16string Caption;
  kx::TWeakRef<TTestNode> Ref;
  kx::TNotifyEvent OnClick;
  kx::TEvent<TObject*, int> OnValue;
  bool IsMouseOver = false;
  std::vector<std::uint8_t> Data;
  std::string InitializedAs;  // the class name seen by the second construction phase
  int LoadedCount = 0;
  std::vector<std::string>* LoadLog = nullptr;

  TTestNode* GetRef() const { return Ref.Get(); }
  void SetRef(TTestNode* V) { Ref = V; }
  TTestBrush* GetFill() const { return fill_.get(); }
  void SetFill(const TTestBrush* V) { fill_->Assign(V); }
  TTestPoint* GetPosition() const { return position_.get(); }
  TTestBounds* GetMargins() const { return margins_.get(); }
  TTestItems* GetItems() const { return items_.get(); }
  bool IsFlagStored() const { return Flag; }
  bool AreItemsStored() const { return items_->Count() > 0; }

  void GetChildren(const kx::TGetChildProc& Proc, kx::TComponent* Root) override;
  bool HasParent() const override { return parent_ != nullptr; }
  kx::TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(kx::TComponent* Value) override;
  void Loaded() override;
  // "Data" (binary) and "Lines" (a list of wide strings), written when not empty.
  void DefineProperties(kx::TFiler& Filer) override;
  std::vector<std::u16string> Lines;

  // Kept unpublished here, published by TTestDerived.
  float Hidden = 1;

private:
  TTestNode* parent_ = nullptr;
  std::vector<TTestNode*> children_;
  std::unique_ptr<TTestBrush> fill_;
  std::unique_ptr<TTestPoint> position_;
  std::unique_ptr<TTestBounds> margins_;
  std::unique_ptr<TTestItems> items_;
};

// Publishes what its base kept unpublished and changes a default.
class TTestDerived : public TTestNode {
  KX_CLASS(TTestDerived, TTestNode)
  TTestDerived() { Int32 = 7; }
  std::string Extra;
};

// A node with two parts: sub-components it owns and parents, written inside it as the nested
// properties of Caption1 and Editor, never as children of their own.
class TTestCompound : public TTestNode {
  KX_CLASS(TTestCompound, TTestNode)
  void Initialize() override;
  TTestNode* GetLabel() const { return label_; }
  TTestNode* GetEditor() const { return editor_; }
  // A plain reference to the editor, kept a reference.
  TTestNode* GetEditorRef() const { return editorRef_; }
  void SetEditorRef(TTestNode* V) { editorRef_ = V; }

private:
  TTestNode* label_ = nullptr;
  TTestNode* editor_ = nullptr;
  TTestNode* editorRef_ = nullptr;
};

// A form: its handlers are published methods, its fields are bound by component name.
class TTestForm : public kx::TComponent {
  KX_CLASS(TTestForm, kx::TComponent)
  void ButtonClick(kx::TObject* Sender);
  void ValueChanged(kx::TObject* Sender, int Value);
  TTestNode* Button1 = nullptr;
  std::vector<std::string> Calls;
};

// Registers the test classes for streaming (once).
void RegisterTestClasses();

}  // namespace kxtest
