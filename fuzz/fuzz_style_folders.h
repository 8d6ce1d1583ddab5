#pragma once
// The input of the styles folders' fuzz target: the entries of the two styles folders (the one
// beside the program and the user's own), each a file or a folder with any name the file system
// takes. The seed writer encodes it, the target decodes it.
//
//   options   1 byte: bit 0 lists the styles with their pictures decoded at once
//   entries   until the input ends, each:
//     flags   1 byte: bit 0 in the user's folder, bit 1 a folder (its bytes unused)
//     name    1 byte n, then n bytes; "/" and NUL become "_", "", "." and ".." are skipped
//     bytes   2 bytes little-endian m, then m bytes (fewer where the input ends)
#include <glib/gstdio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kxfuzz {

struct TFolderEntry {
  bool UserFolder = false;
  bool IsFolder = false;
  std::string Name;
  std::string Bytes;
};

struct TStyleFolders {
  bool PicturesAtOnce = false;
  std::vector<TFolderEntry> Entries;
};

// At most this many entries are made: each custom style costs a few recompositions of the
// previews, and the names and kinds of the entries matter, not their number.
inline constexpr std::size_t MaxFolderEntries = 12;

inline std::string EncodeStyleFolders(const TStyleFolders& Folders) {
  std::string out(1, char(Folders.PicturesAtOnce ? 1 : 0));
  for (const TFolderEntry& e : Folders.Entries) {
    out += char((e.UserFolder ? 1 : 0) | (e.IsFolder ? 2 : 0));
    out += char(e.Name.size());
    out += e.Name.substr(0, 255);
    const std::size_t m = std::min<std::size_t>(e.Bytes.size(), 0xFFFF);
    out += char(m & 0xFF);
    out += char(m >> 8);
    out += e.Bytes.substr(0, m);
  }
  return out;
}

inline TStyleFolders DecodeStyleFolders(const std::uint8_t* Data, std::size_t Size) {
  TStyleFolders f;
  std::size_t at = 0;
  auto take = [&](std::size_t N) {
    const std::size_t n = std::min(N, Size - at);
    std::string s(reinterpret_cast<const char*>(Data) + at, n);
    at += n;
    return s;
  };
  if (Size == 0) return f;
  f.PicturesAtOnce = (Data[at++] & 1) != 0;
  while (at < Size && f.Entries.size() < MaxFolderEntries) {
    TFolderEntry e;
    const std::uint8_t flags = Data[at++];
    e.UserFolder = (flags & 1) != 0;
    e.IsFolder = (flags & 2) != 0;
    if (at >= Size) break;
    e.Name = take(Data[at++]);
    for (char& c : e.Name)
      if (c == '/' || c == '\0') c = '_';
    const std::string length = take(2);
    const std::size_t m = length.size() == 2 ? std::uint8_t(length[0]) | std::size_t(std::uint8_t(length[1])) << 8 : 0;
    e.Bytes = take(m);
    if (e.Name.empty() || e.Name == "." || e.Name == "..") continue;
    f.Entries.push_back(std::move(e));
  }
  return f;
}

// Makes the entries in the two folders, which exist and are empty.
inline void MakeEntries(const TStyleFolders& Folders, const std::string& Shipped, const std::string& User) {
  for (const TFolderEntry& e : Folders.Entries) {
    const std::string path = (e.UserFolder ? User : Shipped) + "/" + e.Name;
    if (e.IsFolder)
      g_mkdir(path.c_str(), 0755);
    else
      std::ofstream(path, std::ios::binary) << e.Bytes;
  }
}

}  // namespace kxfuzz
