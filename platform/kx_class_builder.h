#pragma once
// Describes a class's published members next to the class (see KX_CLASS / KX_IMPLEMENT_CLASS):
//
//   KX_IMPLEMENT_CLASS(TkxThing) {
//     b.Property("Width", &TkxThing::GetWidth, &TkxThing::SetWidth).Default(50.0f);
//     b.Property("Fill", &TkxThing::GetFill, &TkxThing::SetFill);    // owned brush, setter copies
//     b.Property("Parent", &TkxThing::GetParent, &TkxThing::SetParent).Stored(false);
//     b.Property("IsMouseOver", &TkxThing::IsMouseOver);              // read-only, never streamed
//     b.Property("OnClick", &TkxThing::OnClick);                      // an event field
//     b.Method("ButtonClick", &TkxThing::ButtonClick);                // a handler found by name
//     b.Field("Button1", &TkxThing::Button1);                         // set by component name
//     b.Hud();                                                        // the class is a HUD twin
//   }
//
// A getter is a data member or a const member function; a setter a data member or a member
// function taking the value. The kind follows the value type: bool, char, enum (with KX_ENUM
// names), TSet<E>, integers (up to 32 bits, or 64), float/double, std::string, std::u16string,
// TEvent<...>, and pointers: to a TCollection (collection), to a TComponent (reference), to any
// other TPersistent (owned object, read and written in place). Registering a name the parent
// class publishes replaces that property in its place (a new default, or publishing what the
// base kept unpublished under its name).
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "kx_collections.h"
#include "kx_component.h"
#include "kx_events.h"
#include "kx_rtti.h"

namespace kx {

namespace rtti_detail {

template <typename P> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*> {
  using Class = C;
  using Member = M;
};

template <typename M> decltype(auto) Unwrap(const M& m) { return m; }
template <typename X, typename D> X* Unwrap(const std::unique_ptr<X, D>& m) { return m.get(); }

// The class that declares a property's member; a second base of the object (a mixin that is no
// TObject) is reached by a cross cast.
template <typename C> const C* AsDeclaring(const TObject* o) {
  if constexpr (std::is_base_of_v<TObject, C>)
    return static_cast<const C*>(o);
  else
    return dynamic_cast<const C*>(o);
}

template <typename G> auto CallGetter(G g, const TObject* o) {
  using C = typename MemberOf<G>::Class;
  const C* c = AsDeclaring<C>(o);
  if constexpr (std::is_member_function_pointer_v<G>) {
    if constexpr (std::is_invocable_v<G, const C*>)
      return std::decay_t<decltype(Unwrap((c->*g)()))>(Unwrap((c->*g)()));
    else
      return std::decay_t<decltype(Unwrap((const_cast<C*>(c)->*g)()))>(Unwrap((const_cast<C*>(c)->*g)()));
  } else {
    return std::decay_t<decltype(Unwrap(c->*g))>(Unwrap(c->*g));
  }
}

template <typename V, typename S> void CallSetter(S s, TObject* o, V v) {
  using C = typename MemberOf<S>::Class;
  C* c = const_cast<C*>(AsDeclaring<C>(o));
  if constexpr (std::is_member_function_pointer_v<S>)
    (c->*s)(std::move(v));
  else
    c->*s = std::move(v);
}

template <typename V> constexpr TPropKind KindOf() {
  if constexpr (std::is_same_v<V, bool>) return TPropKind::pkBoolean;
  else if constexpr (std::is_same_v<V, char>) return TPropKind::pkChar;
  else if constexpr (std::is_enum_v<V>) return TPropKind::pkEnumeration;
  else if constexpr (IsTSet<V>::value) return TPropKind::pkSet;
  else if constexpr (std::is_integral_v<V>) return sizeof(V) <= 4 ? TPropKind::pkInteger : TPropKind::pkInt64;
  else if constexpr (std::is_floating_point_v<V>) return TPropKind::pkFloat;
  else if constexpr (std::is_same_v<V, std::string>) return TPropKind::pkString;
  else if constexpr (std::is_same_v<V, std::u16string>) return TPropKind::pkWString;
  else if constexpr (IsTEvent<V>::value) return TPropKind::pkMethod;
  else if constexpr (std::is_pointer_v<V>) {
    using X = std::remove_cv_t<std::remove_pointer_t<V>>;
    if constexpr (std::is_base_of_v<TCollection, X>) return TPropKind::pkCollection;
    else if constexpr (std::is_base_of_v<TComponent, X>) return TPropKind::pkComponent;
    else {
      static_assert(std::is_base_of_v<TPersistent, X>, "an object property holds a TPersistent");
      return TPropKind::pkClass;
    }
  } else {
    static_assert(sizeof(V) == 0, "no property kind for this value type");
  }
}

template <typename V> std::int64_t ToOrd(const V& v) {
  if constexpr (std::is_same_v<V, bool>) return v ? 1 : 0;
  else if constexpr (std::is_same_v<V, char>) return static_cast<unsigned char>(v);
  else if constexpr (std::is_enum_v<V>) return static_cast<std::int64_t>(v);
  else if constexpr (IsTSet<V>::value) return static_cast<std::int64_t>(v.Bits());
  else return static_cast<std::int64_t>(v);
}

template <typename V> V FromOrd(std::int64_t x) {
  if constexpr (std::is_same_v<V, bool>) return x != 0;
  else if constexpr (std::is_same_v<V, char>) return static_cast<char>(static_cast<unsigned char>(x));
  else if constexpr (std::is_enum_v<V>) return static_cast<V>(x);
  else if constexpr (IsTSet<V>::value) return V::FromBits(static_cast<std::uint64_t>(x));
  else return static_cast<V>(x);
}

template <typename V> const TEnumInfo* EnumOf() {
  if constexpr (std::is_enum_v<V>) return &EnumInfoOf(V{});
  else if constexpr (IsTSet<V>::value) return &EnumInfoOf(typename IsTSet<V>::Element{});
  else return nullptr;
}

}  // namespace rtti_detail

template <typename T> class TClassBuilder {
public:
  // Chained after Property: the stored rule.
  template <typename V> class TPropBuilder {
  public:
    explicit TPropBuilder(TPropInfo& P) : p_(P) {}
    // Not stored while the value equals D.
    TPropBuilder& Default(const V& D) {
      p_.hasDefault_ = true;
      if constexpr (std::is_floating_point_v<V>) p_.defFloat_ = static_cast<double>(D);
      else if constexpr (std::is_same_v<V, std::string>) p_.defStr_ = D;
      else if constexpr (std::is_same_v<V, std::u16string>) p_.defWStr_ = D;
      else if constexpr (IsOrdinalKindV()) p_.defOrd_ = rtti_detail::ToOrd<V>(D);
      else static_assert(sizeof(V) == 0, "defaults are for ordinals, floats and strings");
      return *this;
    }
    // Stored(false): never stored; Stored(&T::IsThingStored): stored while the predicate holds.
    TPropBuilder& Stored(bool Value) {
      p_.neverStored_ = !Value;
      return *this;
    }
    template <typename C> TPropBuilder& Stored(bool (C::*Pred)() const) {
      p_.storedPred_ = [Pred](const TObject* o) { return (static_cast<const C*>(o)->*Pred)(); };
      return *this;
    }

  private:
    static constexpr bool IsOrdinalKindV() {
      return std::is_integral_v<V> || std::is_enum_v<V> || IsTSet<V>::value;
    }
    TPropInfo& p_;
  };

  static TClassInfo Build(const char* Name) {
    return TClassInfo(Name, &T::inherited::StaticClassInfo(), ComponentFactory(), PersistentFactory(),
                      [](TClassInfo& ci) {
                        TClassBuilder b(ci);
                        T::DescribeClass(b);
                      });
  }

  template <typename G, typename S> auto Property(std::string Name, G Getter, S Setter) {
    using V = decltype(rtti_detail::CallGetter(Getter, nullptr));
    auto p = std::make_unique<TPropInfo>();
    p->name_ = std::move(Name);
    p->declaringClass_ = &ci_;
    Describe<V>(*p, Getter, Setter);
    return TPropBuilder<V>(ci_.AddProperty(std::move(p)));
  }
  // A read-only property: visible to lookups, never streamed (unless an owned object). An event
  // field is the exception: it is read and written through the field, so form data assigns it.
  template <typename G> auto Property(std::string Name, G Getter) {
    if constexpr (std::is_member_object_pointer_v<G>) {
      using V = decltype(rtti_detail::CallGetter(Getter, nullptr));
      if constexpr (IsTEvent<V>::value) return Property(std::move(Name), Getter, Getter);
      else return Property(std::move(Name), Getter, nullptr);
    } else {
      return Property(std::move(Name), Getter, nullptr);
    }
  }

  template <typename C, typename... A> void Method(std::string Name, void (C::*M)(A...)) {
    auto m = std::make_unique<TMethodInfo>();
    m->Name = std::move(Name);
    m->Signature = typeid(void(A...));
    m->MakeHandler = [M](TObject* Instance) -> std::any {
      C* c = static_cast<C*>(Instance);
      return std::function<void(A...)>([c, M](A... a) { (c->*M)(std::forward<A>(a)...); });
    };
    ci_.AddMethod(std::move(m));
  }

  // Marks the class (and the classes below it) HUD: the translucent twin of its plain parent.
  void Hud() { ci_.MarkHud(); }

  template <typename C, typename X> void Field(std::string Name, X* C::*F) {
    static_assert(std::is_base_of_v<TComponent, X>, "a published field holds a component");
    auto f = std::make_unique<TFieldInfo>();
    f->Name = std::move(Name);
    f->Get = [F](const TObject* o) -> TComponent* { return static_cast<const C*>(o)->*F; };
    f->Set = [F](TObject* o, TComponent* v) {
      X* x = dynamic_cast<X*>(v);
      if (v && !x) return false;
      static_cast<C*>(o)->*F = x;
      return true;
    };
    ci_.AddField(std::move(f));
  }

private:
  explicit TClassBuilder(TClassInfo& Info) : ci_(Info) {}

  static TComponentFactory ComponentFactory() {
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
      return [](TComponent* Owner) -> TComponent* { return Create<T>(Owner); };
    else
      return nullptr;
  }
  static TPersistentFactory PersistentFactory() {
    if constexpr (!std::is_base_of_v<TComponent, T> && std::is_base_of_v<TPersistent, T> &&
                  !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      return []() -> std::unique_ptr<TPersistent> { return std::make_unique<T>(); };
    else
      return nullptr;
  }

  template <typename V, typename G, typename S> static void Describe(TPropInfo& p, G g, S s) {
    using namespace rtti_detail;
    constexpr TPropKind kind = KindOf<V>();
    constexpr bool writable = !std::is_same_v<S, std::nullptr_t>;
    p.kind_ = kind;
    p.enumInfo_ = EnumOf<V>();
    if constexpr (kind == TPropKind::pkFloat) {
      p.single_ = std::is_same_v<V, float>;
      p.getFloat_ = [g](const TObject* o) { return static_cast<double>(CallGetter(g, o)); };
      if constexpr (writable) p.setFloat_ = [s](TObject* o, double v) { CallSetter<V>(s, o, static_cast<V>(v)); };
    } else if constexpr (kind == TPropKind::pkString) {
      p.getStr_ = [g](const TObject* o) { return CallGetter(g, o); };
      if constexpr (writable) p.setStr_ = [s](TObject* o, const std::string& v) { CallSetter<V>(s, o, v); };
    } else if constexpr (kind == TPropKind::pkWString) {
      p.getWStr_ = [g](const TObject* o) { return CallGetter(g, o); };
      if constexpr (writable) p.setWStr_ = [s](TObject* o, const std::u16string& v) { CallSetter<V>(s, o, v); };
    } else if constexpr (kind == TPropKind::pkMethod) {
      p.getMethod_ = [g](const TObject* o) { return CallGetter(g, o).MethodRef(); };
      if constexpr (writable) p.setMethod_ = [s](TObject* o, TMethodRef r) { CallSetter<V>(s, o, V::FromMethod(r)); };
    } else if constexpr (IsObjectKind(kind)) {
      using X = std::remove_cv_t<std::remove_pointer_t<V>>;
      p.propClass_ = &X::StaticClassInfo;
      p.getObj_ = [g](const TObject* o) -> TObject* { return const_cast<X*>(CallGetter(g, o)); };
      if constexpr (writable)
        p.setObj_ = [s](TObject* o, TObject* v) {
          X* x = dynamic_cast<X*>(v);
          if (v && !x) throw EPropertyError("Invalid property value");
          CallSetter<V>(s, o, x);
        };
    } else {
      if constexpr (std::is_same_v<V, bool>) {
        p.min_ = 0;
        p.max_ = 1;
      } else if constexpr (std::is_same_v<V, char>) {
        p.min_ = 0;
        p.max_ = 255;
      } else if constexpr (std::is_enum_v<V>) {
        p.min_ = 0;
        p.max_ = p.enumInfo_->Count() - 1;
      } else if constexpr (IsTSet<V>::value) {
        const int n = p.enumInfo_->Count();
        p.min_ = 0;
        p.max_ = n >= 63 ? std::numeric_limits<std::int64_t>::max()
                         : static_cast<std::int64_t>((std::uint64_t{1} << n) - 1);
      } else if constexpr (sizeof(V) < 8) {
        p.min_ = static_cast<std::int64_t>(std::numeric_limits<V>::min());
        p.max_ = static_cast<std::int64_t>(std::numeric_limits<V>::max());
      } else {
        p.min_ = std::numeric_limits<std::int64_t>::min();
        p.max_ = std::numeric_limits<std::int64_t>::max();
      }
      p.getOrd_ = [g](const TObject* o) { return ToOrd<V>(CallGetter(g, o)); };
      if constexpr (writable) p.setOrd_ = [s](TObject* o, std::int64_t v) { CallSetter<V>(s, o, FromOrd<V>(v)); };
    }
  }

  TClassInfo& ci_;
};

}  // namespace kx
