#pragma once
// The binary component stream, little-endian:
//   stream     := signature "KXC1" component
//   component  := marker (0xF0 | flags) shortstr(class) shortstr(name)
//                 { shortstr(property path) value } 0x00
//                 { component } 0x00
//   shortstr   := u8 length, bytes (class names, names, property paths, identifiers)
//   value      := vaNull | vaList {value} vaNull | vaInt8/16/32/64 n | vaSingle f32 | vaDouble f64
//               | vaString u32 n, n bytes | vaWString u32 n, n UTF-16 units | vaIdent shortstr
//               | vaFalse | vaTrue | vaNil | vaBinary u32 n, n bytes
//               | vaSet {shortstr} shortstr("") | vaCollection { vaList properties 0x00 } vaNull
// Everything is self-delimiting, so a reader can start at any position and leave the stream
// just past the component it read.
#include <cstdint>

namespace kx::stream_format {

constexpr std::uint8_t kSignature[4] = {'K', 'X', 'C', '1'};
constexpr std::uint8_t kMarker = 0xF0;

}  // namespace kx::stream_format
