#pragma once
// A tagged value for getting and setting properties by name and for the data of scene objects.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kx {

class TObject;

enum class TValueKind { vkEmpty, vkBoolean, vkInteger, vkFloat, vkString, vkWString, vkObject };

class TValue {
public:
  TValue() = default;
  TValue(bool V) : v_(V) {}
  TValue(int V) : v_(std::int64_t{V}) {}
  TValue(std::int64_t V) : v_(V) {}
  // Other integer types (unsigned colour words, long long) as integers.
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                                    !std::is_same_v<I, int> && !std::is_same_v<I, std::int64_t>>>
  TValue(I V) : v_(static_cast<std::int64_t>(V)) {}
  TValue(double V) : v_(Float{V, false}) {}
  TValue(float V) : v_(Float{V, true}) {}
  TValue(const char* V) : v_(std::string(V)) {}
  TValue(std::string V) : v_(std::move(V)) {}
  TValue(std::string_view V) : v_(std::string(V)) {}
  TValue(std::u16string V) : v_(std::move(V)) {}
  TValue(const char16_t* V) : v_(std::u16string(V)) {}
  TValue(TObject* V) : v_(V) {}
  TValue(std::nullptr_t) : v_(static_cast<TObject*>(nullptr)) {}

  TValueKind Kind() const { return static_cast<TValueKind>(v_.index()); }
  bool IsEmpty() const { return Kind() == TValueKind::vkEmpty; }
  // True for a float that came from a single-precision property (its text is the shortest
  // single text).
  bool IsSingle() const;

  // Conversions; a text that is not a number raises EConvertError, as does an object asked
  // for a number. Empty is 0, false or the empty text.
  bool AsBoolean() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  std::string AsString() const;
  std::u16string AsWString() const;
  TObject* AsObject() const;

  friend bool operator==(const TValue& A, const TValue& B);

private:
  struct Float {
    double value;
    bool single;
    friend bool operator==(const Float& a, const Float& b) { return a.value == b.value; }
  };
  std::variant<std::monostate, bool, std::int64_t, Float, std::string, std::u16string, TObject*> v_;
};

// UTF-8 and UTF-16 conversions (through GLib); invalid input converts what is valid and
// replaces the rest with U+FFFD.
std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);

}  // namespace kx
