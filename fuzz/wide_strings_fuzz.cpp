// Fuzzes the wide string list's LoadFromStream: text that is not UTF-16 with a byte-order mark
// raises EReadError and leaves the list as it was; what loads saves and loads back to the same
// lines, and a sorted copy finds every line.
#include "fuzz_startup.h"
#include "kx_exceptions.h"
#include "kx_wide_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  kx::TMemoryStream input;
  kxfuzz::Fill(input, Data, Size);
  kx::TkxWideStringList list;
  list.Add(u"before");
  try {
    list.LoadFromStream(input);
  } catch (const kx::EReadError&) {
    kxfuzz::Check(list.GetCount() == 1 && list.GetString(0) == u"before");
    return 0;
  }
  kx::TMemoryStream saved;
  list.SaveToStream(saved);
  saved.SetPosition(0);
  kx::TkxWideStringList back;
  back.LoadFromStream(saved);
  kxfuzz::Check(back.GetCount() == list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) kxfuzz::Check(back.GetString(i) == list.GetString(i));
  back.Sort();
  for (int i = 0; i < list.GetCount(); ++i) kxfuzz::Check(back.IndexOf(list.GetString(i)) >= 0);
  return 0;
}
