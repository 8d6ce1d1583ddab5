#pragma once
// The text form of component streams and whole-tree reading and writing.
//
//   object Name: TClass                    (the root's blank name: "object TClass")
//     Int = 42
//     Fill.Color = '#FF00FF00'             (owned objects' properties under their path)
//     Caption = 'Line'#13#10'Two'          (quoted runs, #nnn for every other code unit)
//     Mode = tmSecond                      (enumerations, events and references by name)
//     Options = [toBold, toItalic]
//     Strings = (                          (lists)
//       'a'
//       'b')
//     Items = <                            (collections)
//       item
//         Offset = 0.5
//       end>
//     Data = {                             (binary data: 64 hexadecimal digits a line)
//       0A0B0C...}
//     object Child: TClass                 (children, two spaces deeper)
//     end
//   end
//
// Lines end with CR LF; LF alone is accepted. Readers bound every length, count and depth.
#include "kx_filer.h"

namespace kx {

// Raise EReadError for input that does not parse (the text error names its line).
void ObjectBinaryToText(TStream& Input, TStream& Output);
void ObjectTextToBinary(TStream& Input, TStream& Output);

// Root and its stored children, names as they are (the root's blank when BlankRootName).
void WriteComponentBinary(TStream& Stream, TComponent* Root, bool BlankRootName = false);
void WriteComponentText(TStream& Stream, TComponent* Root, bool BlankRootName = false);
// Reads text into the existing Root, keeping the names in the stream (a form's own data).
// Raises the reader's error; what it built is freed.
void ReadComponentText(TStream& Stream, TComponent* Root);

}  // namespace kx
