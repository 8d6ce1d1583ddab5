#pragma once
// Enumeration value names and sets of enumeration values.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kx {

// ASCII case-insensitive comparison, the rule of every name lookup in the platform.
bool SameText(std::string_view A, std::string_view B);
std::string LowerCase(std::string_view Text);

// The names of an enumeration's values, in value order from 0.
class TEnumInfo {
public:
  // Names: the enumerator list as written in the source, "kaNone, kaTop, ...".
  TEnumInfo(std::string TypeName, std::string_view Names);
  const std::string& TypeName() const { return typeName_; }
  int Count() const { return static_cast<int>(names_.size()); }
  // The name of Value; empty when out of range.
  const std::string& Name(std::int64_t Value) const;
  // The value named Name (ASCII case-insensitive), or -1.
  int ValueOf(std::string_view Name) const;

private:
  std::string typeName_;
  std::vector<std::string> names_;
};

// KX_ENUM(TkxAlign, kaNone, kaTop) declares `enum class TkxAlign { kaNone, kaTop }` and its value
// names, found through EnumInfoOf(TkxAlign{}) by argument-dependent lookup. At namespace scope only;
// enumerators take no explicit values (the order is the stored value).
#define KX_ENUM(Name, ...)                                      \
  enum class Name { __VA_ARGS__ };                              \
  inline const ::kx::TEnumInfo& EnumInfoOf(Name) {              \
    static const ::kx::TEnumInfo info(#Name, #__VA_ARGS__);     \
    return info;                                                \
  }

// Names for an enumeration declared elsewhere; the names must list every value in order.
#define KX_ENUM_INFO(Name, ...)                                 \
  inline const ::kx::TEnumInfo& EnumInfoOf(Name) {              \
    static const ::kx::TEnumInfo info(#Name, #__VA_ARGS__);     \
    return info;                                                \
  }

// A set of values of an enumeration with at most 64 values.
template <typename E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Values) {
    for (E v : Values) bits_ |= Bit(v);
  }
  static constexpr TSet FromBits(std::uint64_t Bits) {
    TSet s;
    s.bits_ = Bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return bits_; }
  constexpr bool Contains(E Value) const { return (bits_ & Bit(Value)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E Value) {
    bits_ |= Bit(Value);
    return *this;
  }
  constexpr TSet& Exclude(E Value) {
    bits_ &= ~Bit(Value);
    return *this;
  }
  constexpr TSet& operator|=(TSet o) {
    bits_ |= o.bits_;
    return *this;
  }
  constexpr TSet& operator&=(TSet o) {
    bits_ &= o.bits_;
    return *this;
  }
  constexpr TSet& operator-=(TSet o) {
    bits_ &= ~o.bits_;
    return *this;
  }
  friend constexpr TSet operator|(TSet a, TSet b) { return a |= b; }
  friend constexpr TSet operator&(TSet a, TSet b) { return a &= b; }
  friend constexpr TSet operator-(TSet a, TSet b) { return a -= b; }
  friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

private:
  static constexpr std::uint64_t Bit(E v) {
    const auto i = static_cast<unsigned>(v);
    return i < 64 ? (std::uint64_t{1} << i) : 0;
  }
  std::uint64_t bits_ = 0;
};

template <typename T> struct IsTSet : std::false_type {};
template <typename E> struct IsTSet<TSet<E>> : std::true_type {
  using Element = E;
};

}  // namespace kx
