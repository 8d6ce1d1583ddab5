/*
 * Converts component streams between a binary and a text form by recursive descent, and builds the
 * whole-tree text functions on top of that. One converter walks bytes and appends text; the other
 * splits text into tokens, keeps one of them in hand and appends bytes as it parses. Both keep
 * their result in memory and hand it to the output stream only after the parse has succeeded, so
 * malformed input writes nothing. Trees are written and read only in binary: text output converts
 * what the writer produced, and text input is converted in full before the reader sees it. Both
 * directions count nesting levels the same way and share one limit.
 */
#include "kx_component_stream.h"

#include <glib.h>

#include <cstring>
#include <limits>

#include "kx_exceptions.h"
#include "kx_numtext.h"

namespace kx {

namespace {

// Exactly four bytes with no terminating zero, so it is compared and copied by count, not as a C
// string.
constexpr char kSignature[4] = {'K', 'X', 'C', '1'};
// The upper five bits mark the start of a component and the lower three carry flags: 0xF1 is
// "inherited", 0xF4 is "inline", 0xF0 is a plain "object". 0xF8 fails the mask test and is
// refused.
constexpr std::uint8_t kMarker = 0xF0;
constexpr const char* kEol = "\r\n";

// Reads from the current position to the end and leaves the stream there. A position at or past
// the end gives an empty vector without calling ReadBuffer.
std::vector<std::uint8_t> ReadRemaining(TStream& S) {
  const std::int64_t n = S.GetSize() - S.GetPosition();
  std::vector<std::uint8_t> data(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (!data.empty()) S.ReadBuffer(data.data(), data.size());
  return data;
}

// ---- binary to text

class TBinaryToText {
public:
  // Keeps a pointer to the caller's bytes, not a copy, so the buffer must outlive the converter.
  TBinaryToText(const std::uint8_t* Data, std::size_t Size) : d_(Data), n_(Size) {}

  // Returns how many bytes the root component took, signature included. Bytes after it are not an
  // error; the caller uses the count to place the input stream.
  std::size_t Convert() {
    if (std::memcmp(Bytes(4), kSignature, 4) != 0) Fail("wrong signature");
    Component(0);
    return pos_;
  }
  std::string& Text() { return out_; }

private:
  [[noreturn]] void Fail(const char* What) const {
    throw EReadError(std::string("Invalid component stream: ") + What);
  }
  // Checks without advancing. Since pos_ never passes n_, the subtraction cannot wrap, whereas
  // pos_ + Count could for a huge length taken from the stream.
  bool Take(std::size_t Count) {
    if (Count > n_ - pos_) Fail("unexpected end");
    return true;
  }
  std::uint8_t Byte() {
    Take(1);
    return d_[pos_++];
  }
  std::uint8_t Peek() {
    Take(1);
    return d_[pos_];
  }
  const std::uint8_t* Bytes(std::size_t Count) {
    Take(Count);
    const std::uint8_t* p = d_ + pos_;
    pos_ += Count;
    return p;
  }
  // Puts the value together byte by byte, low byte first, so the result depends neither on the
  // host's byte order nor on alignment.
  std::uint32_t U32() {
    const std::uint8_t* p = Bytes(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  // Size is 1 to 8. The result is not sign-extended; callers cast it to the signed type of that
  // width, so the byte 0xFF comes back as 255 and becomes -1 through int8_t.
  std::uint64_t U64(int Size) {
    const std::uint8_t* p = Bytes(static_cast<std::size_t>(Size));
    std::uint64_t u = 0;
    for (int i = 0; i < Size; ++i) u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return u;
  }
  // The view points into the input buffer. The length is a single byte, so a name has at most 255
  // characters.
  std::string_view ShortStr() {
    const std::uint8_t len = Byte();
    const std::uint8_t* p = Bytes(len);
    return std::string_view(reinterpret_cast<const char*>(p), len);
  }
  void Indent(int Level) { out_.append(static_cast<std::size_t>(Level) * 2, ' '); }
  // Bounds the recursion of Component, Properties and Value, so that deeply nested input ends in a
  // read error instead of exhausting the stack.
  void Depth(int Level) const {
    if (Level > kMaxStreamNesting) Fail("nested too deeply");
  }

  // The binary order is marker, class, name, properties up to a zero byte, children up to a zero
  // byte. The text puts the name before the class, so both are read before either is printed.
  void Component(int Level) {
    Depth(Level);
    const std::uint8_t marker = Byte();
    if ((marker & 0xF8) != kMarker) Fail("component expected");
    const std::string_view cls = ShortStr();
    if (cls.empty()) Fail("class name expected");
    const std::string_view name = ShortStr();
    Indent(Level);
    out_ += (marker & 4) ? "inline " : (marker & 1) ? "inherited " : "object ";
    if (!name.empty()) {
      out_ += name;
      out_ += ": ";
    }
    out_ += cls;
    out_ += kEol;
    Properties(Level + 1);
    while (Peek() != 0) Component(Level + 1);
    // Steps over the zero that ended the child loop; Peek has already checked that the byte
    // exists.
    ++pos_;
    Indent(Level);
    out_ += "end";
    out_ += kEol;
  }

  // A zero byte can end the list because a property name starts with its length, which is not
  // zero. That closing zero is consumed here, so the caller continues right behind it.
  void Properties(int Level) {
    Depth(Level);
    while (Peek() != 0) {
      const std::string_view name = ShortStr();
      if (name.empty()) Fail("property name expected");
      Indent(Level);
      out_ += name;
      out_ += " = ";
      Value(Level);
      out_ += kEol;
    }
    ++pos_;
  }

  // Switches between quoted runs and #nnn codes as the units demand: A, 13, 10, B gives
  // 'A'#13#10'B'. An apostrophe is doubled inside quotes. No units at all still print '', since
  // the property would otherwise have no value.
  void Quoted(const std::uint32_t* Units, std::size_t Count) {
    if (Count == 0) {
      out_ += "''";
      return;
    }
    bool open = false;
    for (std::size_t i = 0; i < Count; ++i) {
      const std::uint32_t c = Units[i];
      // Units from 127 up are printed as numbers, never raw. The bytes 195 and 169 give #195#169
      // and are read back as two bytes; written raw they would be taken for one UTF-8 character.
      if (c >= 32 && c < 127) {
        if (!open) out_ += '\'';
        open = true;
        if (c == '\'') out_ += '\'';
        out_ += static_cast<char>(c);
      } else {
        if (open) out_ += '\'';
        open = false;
        out_ += '#';
        out_ += std::to_string(c);
      }
    }
    if (open) out_ += '\'';
  }

  // Prints one value, starting from its type byte, and adds no line end after it; the caller does
  // that.
  void Value(int Level) {
    Depth(Level);
    const std::uint8_t t = Byte();
    switch (static_cast<TValueType>(t)) {
      // Each element goes on a line of its own, one level deeper, and the closing parenthesis
      // follows the last one directly. An empty list prints as ().
      case TValueType::vaList:
        out_ += '(';
        while (Peek() != 0) {
          out_ += kEol;
          Indent(Level + 1);
          Value(Level + 1);
        }
        ++pos_;
        out_ += ')';
        return;
      case TValueType::vaInt8: out_ += std::to_string(static_cast<std::int8_t>(U64(1))); return;
      case TValueType::vaInt16: out_ += std::to_string(static_cast<std::int16_t>(U64(2))); return;
      case TValueType::vaInt32: out_ += std::to_string(static_cast<std::int32_t>(U64(4))); return;
      case TValueType::vaInt64: out_ += std::to_string(static_cast<std::int64_t>(U64(8))); return;
      // Copies the bits through memcpy, as reinterpreting the integer in place would break the
      // aliasing rules. The text does not record the width: a floating-point token is written back
      // as vaDouble.
      case TValueType::vaSingle: {
        const std::uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        out_ += FloatToText(f);
        return;
      }
      case TValueType::vaDouble: {
        const std::uint64_t u = U64(8);
        double d;
        std::memcpy(&d, &u, 8);
        out_ += FloatToText(d);
        return;
      }
      // Each byte becomes one unit without any decoding, so bytes above 126 survive as numeric
      // codes.
      case TValueType::vaString: {
        const std::uint32_t len = U32();
        const std::uint8_t* p = Bytes(len);
        units_.assign(p, p + len);
        Quoted(units_.data(), units_.size());
        return;
      }
      case TValueType::vaWString: {
        const std::uint32_t len = U32();
        // The length counts 16-bit units. Dividing what remains, instead of doubling the length,
        // keeps the test right even where size_t has 32 bits.
        if (len > (n_ - pos_) / 2) Fail("unexpected end");
        const std::uint8_t* p = Bytes(std::size_t{len} * 2);
        units_.resize(len);
        // The low byte comes first: 0x3D, 0xD8 gives 0xD83D. Surrogates are not joined, so U+1F600
        // prints as #55357#56832.
        for (std::uint32_t i = 0; i < len; ++i) units_[i] = static_cast<std::uint32_t>(p[2 * i] | (p[2 * i + 1] << 8));
        Quoted(units_.data(), units_.size());
        return;
      }
      case TValueType::vaIdent: {
        const std::string_view id = ShortStr();
        if (id.empty()) Fail("identifier expected");
        out_ += id;
        return;
      }
      case TValueType::vaFalse: out_ += "False"; return;
      case TValueType::vaTrue: out_ += "True"; return;
      case TValueType::vaNil: out_ += "nil"; return;
      case TValueType::vaBinary: {
        static const char hex[] = "0123456789ABCDEF";
        const std::uint32_t len = U32();
        // Tested before any digits are appended, because the text needs more than two characters
        // for each byte.
        if (len > kMaxBinaryPropertySize) Fail("binary value larger than 64 MiB");
        const std::uint8_t* p = Bytes(len);
        out_ += '{';
        for (std::uint32_t i = 0; i < len; ++i) {
          // The break comes before each group of 32 bytes, so the brace closes right after the
          // last digit and an empty value prints as {}.
          if (i % 32 == 0) {
            out_ += kEol;
            Indent(Level + 1);
          }
          out_ += hex[p[i] >> 4];
          out_ += hex[p[i] & 15];
        }
        out_ += '}';
        return;
      }
      case TValueType::vaSet: {
        out_ += '[';
        bool first = true;
        // The set has no count; an empty name ends it, and reading that name also consumes its
        // zero length byte.
        for (std::string_view s = ShortStr(); !s.empty(); s = ShortStr()) {
          if (!first) out_ += ", ";
          out_ += s;
          first = false;
        }
        out_ += ']';
        return;
      }
      case TValueType::vaCollection:
        out_ += '<';
        while (Peek() != 0) {
          // Every item opens with a vaList byte and then holds a property list. Properties
          // consumes the zero that closes the item, so the next byte either opens another item or
          // ends the collection.
          if (Byte() != static_cast<std::uint8_t>(TValueType::vaList)) Fail("collection item expected");
          out_ += kEol;
          Indent(Level + 1);
          out_ += "item";
          out_ += kEol;
          Properties(Level + 2);
          Indent(Level + 1);
          out_ += "end";
        }
        ++pos_;
        out_ += '>';
        return;
      default: Fail("unknown value type");
    }
  }

  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t pos_ = 0;
  std::string out_;
  // Scratch space for string values, kept to reuse its allocation. Quoted finishes with it before
  // another value is read.
  std::vector<std::uint32_t> units_;
};

// ---- text to binary

enum class TToken { End, Ident, Integer, Float, String, Symbol };

// Every parsing method finds its first token already loaded and leaves the token after its
// construct loaded. The token is described by tok_ with text_, or with units_ and wide_ for
// strings, while p_ stands just behind it.
class TTextToBinary {
public:
  TTextToBinary(const char* Text, std::size_t Size) : s_(Text), n_(Size) {}

  std::vector<std::uint8_t>& Convert() {
    out_.insert(out_.end(), kSignature, kSignature + 4);
    Next();
    Object(0);
    // Only white space may follow the root's "end", unlike in the binary direction, where trailing
    // bytes are left for the caller.
    if (tok_ != TToken::End) Fail("end of text expected");
    return out_;
  }

private:
  [[noreturn]] void Fail(const std::string& What) const {
    // The line is counted only on failure, up to the start of the current token, so an error
    // inside a binary block names the line of its opening brace. CR LF counts once because only
    // the LF is counted.
    int line = 1;
    for (std::size_t i = 0; i < tokStart_ && i < n_; ++i)
      if (s_[i] == '\n') ++line;
    throw EReadError("Invalid component text, line " + std::to_string(line) + ": " + What);
  }
  void Depth(int Level) const {
    if (Level > kMaxStreamNesting) Fail("nested too deeply");
  }

  static bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  void SkipSpace() {
    while (p_ < n_ && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
  }

  // Reads a code-unit literal #nnn or #$hh; p_ is on '#'.
  std::uint32_t CharLiteral() {
    ++p_;
    std::uint32_t v = 0;
    bool hex = p_ < n_ && s_[p_] == '$';
    if (hex) ++p_;
    const std::size_t start = p_;
    while (p_ < n_ && (hex ? HexValue(s_[p_]) >= 0 : Digit(s_[p_]))) {
      // The range is tested after each digit, so the value is at most 0xFFFF before the next
      // multiplication and cannot overflow. #$41 and #65 both give 65.
      v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(hex ? HexValue(s_[p_]) : s_[p_] - '0');
      if (v > 0xFFFF) Fail("character code out of range");
      ++p_;
    }
    if (p_ == start) Fail("character code expected");
    return v;
  }

  // Collects adjacent pieces into one string: 'Line'#13#10'Two' gives nine units. wide_ records
  // whether the result needs 16-bit units.
  void StringLiteral() {
    units_.clear();
    wide_ = false;
    while (true) {
      if (p_ < n_ && s_[p_] == '\'') {
        ++p_;
        while (true) {
          // A quoted piece may not cross a line, so a forgotten quote is reported near its place
          // instead of swallowing the text that follows.
          if (p_ >= n_ || s_[p_] == '\n' || s_[p_] == '\r') Fail("unterminated string");
          const char c = s_[p_];
          if (c == '\'') {
            if (p_ + 1 < n_ && s_[p_ + 1] == '\'') {
              units_.push_back('\'');
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          const auto b = static_cast<unsigned char>(c);
          if (b < 0x80) {
            units_.push_back(b);
            ++p_;
            continue;
          }
          // Raw UTF-8 in a hand-written text stands for its characters.
          const gunichar u = g_utf8_get_char_validated(s_ + p_, static_cast<gssize>(n_ - p_));
          // GLib returns these two values for an invalid and for an incomplete sequence. The byte
          // is then kept as a unit of its own and the string is not made wide by it.
          if (u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)) {
            units_.push_back(b);
            ++p_;
            continue;
          }
          // Set even for characters below 256, so a raw U+00E9 becomes a wide string while #233
          // stays a single byte.
          wide_ = true;
          if (u >= 0x10000) {
            // Splits the character into a surrogate pair: U+1F600 leaves 0xF600 after the
            // subtraction, which gives 0xD83D and 0xDE00.
            units_.push_back(0xD800 + ((u - 0x10000) >> 10));
            units_.push_back(0xDC00 + ((u - 0x10000) & 0x3FF));
          } else {
            units_.push_back(u);
          }
          p_ = static_cast<std::size_t>(g_utf8_next_char(s_ + p_) - s_);
        }
      } else if (p_ < n_ && s_[p_] == '#') {
        const std::uint32_t v = CharLiteral();
        if (v > 255) wide_ = true;
        units_.push_back(v);
      } else {
        // Pieces follow each other directly, or are joined by a "+" across lines (pieces apart
        // are separate values, as in a list).
        std::size_t save = p_;
        SkipSpace();
        if (p_ < n_ && s_[p_] == '+') {
          ++p_;
          SkipSpace();
          if (p_ < n_ && (s_[p_] == '\'' || s_[p_] == '#')) continue;
        }
        // Without a further piece the position goes back to before the white space and the "+". In
        // a list such as ('a' +5) the sign thus still belongs to the number.
        p_ = save;
        return;
      }
    }
  }

  // Classifies the next token by its first character. text_ holds the token's characters, except
  // that for a string it stays empty and the content is in units_.
  void Next() {
    SkipSpace();
    tokStart_ = p_;
    text_.clear();
    if (p_ >= n_) {
      tok_ = TToken::End;
      return;
    }
    const char c = s_[p_];
    if (IdentStart(c)) {
      // A dot is taken in only when a letter or underscore follows, so a path such as Fill.Color
      // is one token.
      const std::size_t start = p_;
      while (p_ < n_ && (IdentChar(s_[p_]) || (s_[p_] == '.' && p_ + 1 < n_ && IdentStart(s_[p_ + 1])))) ++p_;
      text_.assign(s_ + start, p_ - start);
      tok_ = TToken::Ident;
      return;
    }
    if (c == '\'' || c == '#') {
      StringLiteral();
      tok_ = TToken::String;
      return;
    }
    // A sign starts a number only when a digit, "$" or a letter follows directly; otherwise it is
    // refused as an unexpected character.
    if (Digit(c) || c == '$' || ((c == '-' || c == '+') && p_ + 1 < n_ &&
                                 (Digit(s_[p_ + 1]) || s_[p_ + 1] == '$' || IdentStart(s_[p_ + 1])))) {
      const std::size_t start = p_;
      bool isFloat = false;
      if (c == '-' || c == '+') ++p_;
      if (p_ < n_ && IdentStart(s_[p_])) {
        // A signed special value such as -Inf.
        while (p_ < n_ && IdentChar(s_[p_])) ++p_;
        isFloat = true;
      } else if (p_ < n_ && s_[p_] == '$') {
        ++p_;
        while (p_ < n_ && HexValue(s_[p_]) >= 0) ++p_;
      } else {
        while (p_ < n_ && Digit(s_[p_])) ++p_;
        if (p_ < n_ && s_[p_] == '.') {
          isFloat = true;
          ++p_;
          while (p_ < n_ && Digit(s_[p_])) ++p_;
        }
        if (p_ < n_ && (s_[p_] == 'e' || s_[p_] == 'E')) {
          isFloat = true;
          ++p_;
          if (p_ < n_ && (s_[p_] == '-' || s_[p_] == '+')) ++p_;
          while (p_ < n_ && Digit(s_[p_])) ++p_;
        }
      }
      text_.assign(s_ + start, p_ - start);
      // Only the shape is decided here. Value converts the characters and reports those that do
      // not form a number, such as a lone "$".
      tok_ = isFloat ? TToken::Float : TToken::Integer;
      return;
    }
    // strchr also finds the terminating zero of its string, so without the second test a zero byte
    // in the text would pass as a symbol.
    if (std::strchr("=:()[]<>{},", c) && c != '\0') {
      ++p_;
      text_.assign(1, c);
      tok_ = TToken::Symbol;
      return;
    }
    Fail(std::string("unexpected character '") + c + "'");
  }

  bool IsSymbol(char c) const { return tok_ == TToken::Symbol && text_[0] == c; }
  bool IsIdent(const char* word) const { return tok_ == TToken::Ident && SameText(text_, word); }
  void Expect(char c) {
    if (!IsSymbol(c)) Fail(std::string("'") + c + "' expected");
    Next();
  }
  std::string ExpectIdent() {
    if (tok_ != TToken::Ident) Fail("identifier expected");
    // Copied first because Next clears text_.
    std::string r = text_;
    Next();
    return r;
  }

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Type(TValueType t) { out_.push_back(static_cast<std::uint8_t>(t)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The limit of 255 is what lets the length fit its single byte.
  void ShortStr(const std::string& s) {
    if (s.size() > kMaxComponentNameLength) Fail("name too long");
    out_.push_back(static_cast<std::uint8_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // Picks the narrowest signed type that holds the value: 127 takes one byte, while 200 takes two
  // (0xC8, 0x00) because a signed byte ends at 127. Negative values are stored as two's
  // complement, low byte first.
  void Integer(std::int64_t v) {
    int bytes = 8;
    TValueType t = TValueType::vaInt64;
    if (v >= -128 && v <= 127) {
      bytes = 1;
      t = TValueType::vaInt8;
    } else if (v >= -32768 && v <= 32767) {
      bytes = 2;
      t = TValueType::vaInt16;
    } else if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
      bytes = 4;
      t = TValueType::vaInt32;
    }
    Type(t);
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }

  void Object(int Level) {
    Depth(Level);
    std::uint8_t marker = kMarker;
    if (IsIdent("inherited"))
      marker |= 1;
    else if (IsIdent("inline"))
      marker |= 4;
    else if (!IsIdent("object"))
      Fail("'object' expected");
    Next();
    std::string name = ExpectIdent();
    std::string cls;
    if (IsSymbol(':')) {
      Next();
      cls = ExpectIdent();
    } else {
      // Without a colon the identifier just read is the class, as in "object TClass", and the name
      // is written empty.
      cls = name;
      name.clear();
    }
    Byte(marker);
    ShortStr(cls);
    ShortStr(name);
    // Properties come before children: the first child keyword ends this loop, and a property
    // after a child is refused because "end" is expected there. The keywords themselves therefore
    // cannot serve as property names.
    while (tok_ == TToken::Ident && !IsIdent("end") && !IsIdent("object") && !IsIdent("inherited") &&
           !IsIdent("inline"))
      Property(Level + 1);
    // This zero closes the properties and the one after the child loop closes the children; both
    // are written even when there are none.
    Byte(0);
    while (IsIdent("object") || IsIdent("inherited") || IsIdent("inline")) Object(Level + 1);
    Byte(0);
    if (!IsIdent("end")) Fail("'end' expected");
    Next();
  }

  void Property(int Level) {
    property_ = ExpectIdent();
    ShortStr(property_);
    Expect('=');
    Value(Level);
  }

  // Writes the type byte ahead of the content. Scalars are finished inside the switch; only
  // symbols that open a bracketed value go on below it.
  void Value(int Level) {
    Depth(Level);
    switch (tok_) {
      case TToken::Integer: {
        std::int64_t v = 0;
        if (!TryTextToInt(text_, v)) Fail("invalid integer " + text_);
        Integer(v);
        Next();
        return;
      }
      case TToken::Float: {
        double v = 0;
        if (!TryTextToFloat(text_, v)) Fail("invalid number " + text_);
        Type(TValueType::vaDouble);
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        Next();
        return;
      }
      case TToken::String:
        // When wide_ is false every unit is at most 255, so one byte each loses nothing. A single
        // wide piece makes the whole string 16-bit.
        if (wide_) {
          Type(TValueType::vaWString);
          U32(static_cast<std::uint32_t>(units_.size()));
          for (std::uint32_t u : units_) {
            out_.push_back(static_cast<std::uint8_t>(u & 0xFF));
            out_.push_back(static_cast<std::uint8_t>(u >> 8));
          }
        } else {
          Type(TValueType::vaString);
          U32(static_cast<std::uint32_t>(units_.size()));
          for (std::uint32_t u : units_) out_.push_back(static_cast<std::uint8_t>(u));
        }
        Next();
        return;
      case TToken::Ident:
        if (SameText(text_, "True"))
          Type(TValueType::vaTrue);
        else if (SameText(text_, "False"))
          Type(TValueType::vaFalse);
        else if (SameText(text_, "nil"))
          Type(TValueType::vaNil);
        else {
          Type(TValueType::vaIdent);
          ShortStr(text_);
        }
        Next();
        return;
      case TToken::Symbol: break;
      case TToken::End: Fail("value expected");
    }
    const char c = text_[0];
    if (c == '[') {
      Next();
      Type(TValueType::vaSet);
      // An empty set is just the type byte and the closing empty name. After a comma another name
      // is required, so a trailing comma is refused.
      if (!IsSymbol(']')) {
        while (true) {
          const std::string id = ExpectIdent();
          if (id.empty()) Fail("set element expected");
          ShortStr(id);
          if (IsSymbol(']')) break;
          Expect(',');
        }
      }
      Next();
      ShortStr("");
    } else if (c == '(') {
      Next();
      Type(TValueType::vaList);
      // List elements follow each other without commas; a comma would reach Value and be refused
      // as an unexpected symbol.
      while (!IsSymbol(')')) {
        if (tok_ == TToken::End) Fail("')' expected");
        Value(Level + 1);
      }
      Next();
      Type(TValueType::vaNull);
    } else if (c == '{') {
      // Binary data: hexadecimal digits up to the closing brace.
      Type(TValueType::vaBinary);
      // The length is not known yet, so four zero bytes hold its place and are overwritten after
      // the closing brace. An index is kept rather than a pointer, since the vector may move as it
      // grows.
      const std::size_t lenAt = out_.size();
      U32(0);
      std::size_t count = 0;
      int high = -1;
      while (true) {
        if (p_ >= n_) Fail("'}' expected");
        // Reads characters directly, as the digits are not tokens: 0A would split into a number
        // and an identifier. It works because p_ stands just behind the brace, and Next must not
        // run before the closing one is found.
        const char h = s_[p_++];
        if (h == '}') break;
        if (h == ' ' || h == '\t' || h == '\r' || h == '\n') continue;
        const int v = HexValue(h);
        if (v < 0) Fail("hexadecimal digit expected");
        // high holds the first digit of a pair, or -1 between pairs, so white space may even split
        // a pair. "0A" gives 0 * 16 + 10 = 10.
        if (high < 0) {
          high = v;
        } else {
          // Refused while reading, so that a huge value never reaches memory.
          if (count >= kMaxBinaryPropertySize) Fail("binary property " + property_ + " is larger than 64 MiB");
          out_.push_back(static_cast<std::uint8_t>(high * 16 + v));
          high = -1;
          ++count;
        }
      }
      if (high >= 0) Fail("odd number of hexadecimal digits");
      if (count > std::numeric_limits<std::uint32_t>::max()) Fail("binary data too long");
      for (int i = 0; i < 4; ++i) out_[lenAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
      Next();
    } else if (c == '<') {
      Next();
      Type(TValueType::vaCollection);
      while (!IsSymbol('>')) {
        if (!IsIdent("item")) Fail("'item' expected");
        Next();
        // Opens the item; the zero written after its "end" closes the item's properties, and
        // vaNull after the loop closes the collection.
        Type(TValueType::vaList);
        while (!IsIdent("end")) {
          if (tok_ != TToken::Ident) Fail("'end' expected");
          Property(Level + 2);
        }
        Next();
        Byte(0);
      }
      Next();
      Type(TValueType::vaNull);
    } else {
      Fail(std::string("unexpected '") + c + "'");
    }
  }

  // Borrowed from the caller and not zero-terminated, so each access has to be preceded by a test
  // of p_ against n_.
  const char* s_;
  std::size_t n_;
  std::size_t p_ = 0;
  std::size_t tokStart_ = 0;
  TToken tok_ = TToken::End;
  std::string text_;
  std::vector<std::uint32_t> units_;
  bool wide_ = false;
  std::string property_;  // the property whose value is being read
  std::vector<std::uint8_t> out_;
};

}  // namespace

// Handles one component. Input ends just behind it although everything left was read, so
// components stored one after another can be converted by repeated calls.
void ObjectBinaryToText(TStream& Input, TStream& Output) {
  const std::int64_t start = Input.GetPosition();
  const std::vector<std::uint8_t> data = ReadRemaining(Input);
  TBinaryToText conv(data.data(), data.size());
  std::size_t used = 0;
  try {
    used = conv.Convert();
  } catch (...) {
    // Puts the input back where it was, so the caller can try the same data in another way.
    Input.SetPosition(start);
    throw;
  }
  Input.SetPosition(start + static_cast<std::int64_t>(used));
  Output.WriteBuffer(conv.Text().data(), conv.Text().size());
}

// Takes the whole rest of the input as one object and leaves the stream at its end.
void ObjectTextToBinary(TStream& Input, TStream& Output) {
  const std::vector<std::uint8_t> text = ReadRemaining(Input);
  TTextToBinary conv(reinterpret_cast<const char*>(text.data()), text.size());
  const std::vector<std::uint8_t>& bin = conv.Convert();
  Output.WriteBuffer(bin.data(), bin.size());
}

void WriteComponentBinary(TStream& Stream, TComponent* Root, bool BlankRootName) {
  TWriter w(Stream);
  w.BlankRootName = BlankRootName;
  w.WriteRootComponent(Root);
}

void WriteComponentText(TStream& Stream, TComponent* Root, bool BlankRootName) {
  TMemoryStream bin;
  WriteComponentBinary(bin, Root, BlankRootName);
  // Writing leaves the position at the end, and the conversion reads from the current position, so
  // without this it would find no data.
  bin.SetPosition(0);
  ObjectBinaryToText(bin, Stream);
}

void ReadComponentText(TStream& Stream, TComponent* Root) {
  TMemoryStream bin;
  // The text is parsed completely before the reader starts, so a syntax error is raised with Root
  // still untouched.
  ObjectTextToBinary(Stream, bin);
  bin.SetPosition(0);
  TReader r(bin);
  r.ReadRootComponent(Root);
}

}  // namespace kx
