#include "kx_wide_strings.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "kx_class_builder.h"
#include "kx_class_registry.h"
#include "kx_exceptions.h"
#include "kx_filer.h"
#include "kx_update_block.h"
#include "kx_value.h"

namespace kx {

namespace {

constexpr char16_t kCR = 13;
constexpr char16_t kLF = 10;

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Letters a to z fold to A to Z; the first differing unit decides, else the shorter is smaller.
int CompareAsciiNoCase(const std::u16string& A, const std::u16string& B) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t a = AsciiUpper(A[i]);
    const char16_t b = AsciiUpper(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

int CompareOrdinal(const std::u16string& A, const std::u16string& B) {
  const int c = A.compare(B);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Larger values sort first.
int CompareObjectValues(const void* A, const void* B) {
  // With 16 and 32 the result is 1, so 32 is placed before 16; equal pointers give 0.
  const auto a = reinterpret_cast<std::intptr_t>(A);
  const auto b = reinterpret_cast<std::intptr_t>(B);
  if (a == b) return 0;
  return a < b ? 1 : -1;
}

bool IsLineBreak(char16_t c) {
  // Zero counts as a break so that SetAllText's inner loop stops there; its outer loop then ends
  // the text.
  return c == 0 || c == 10 || c == 11 || c == 12 || c == 13 || c == 0x2028 || c == 0x2029;
}

[[noreturn]] void ListError(const char* Text) { throw EListError(Text); }

}  // namespace

// ---- TkxWideStrings

KX_IMPLEMENT_CLASS(TkxWideStrings) {}
KX_IMPLEMENT_CLASS(TkxWideStringList) {}

void RegisterWideStringClasses() { RegisterClasses<TkxWideStrings, TkxWideStringList>(); }

int TkxWideStrings::CompareItems(const std::u16string&, const std::u16string&) const { return 0; }
int TkxWideStrings::GetCapacity() const { return GetCount(); }
void* TkxWideStrings::GetObjectAt(int) const { return nullptr; }

// The last line gets its CR LF too: "a" and "b" give "a", CR, LF, "b", CR, LF. SetAllText adds no
// empty entry for that final break.
std::u16string TkxWideStrings::GetAllText() const {
  std::u16string text;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    text += GetString(i);
    text += kCR;
    text += kLF;
  }
  return text;
}

void TkxWideStrings::PutString(int Index, const std::u16string& S) {
  void* obj = GetObjectAt(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

void TkxWideStrings::PutObjectAt(int, void*) {}
void TkxWideStrings::SetCapacity(int) {}

void TkxWideStrings::SetAllText(const std::u16string& Text) {
  TkxUpdateBlock update(*this);
  Clear();
  std::size_t i = 0;
  const std::size_t n = Text.size();
  while (i < n && Text[i] != 0) {
    const std::size_t start = i;
    while (i < n && !IsLineBreak(Text[i])) ++i;
    Add(Text.substr(start, i - start));
    if (i >= n || Text[i] == 0) break;
    if (Text[i] == kCR && i + 1 < n && Text[i + 1] == kLF) ++i;
    ++i;
  }
}

void TkxWideStrings::UpdateStateChanged(bool) {}

// Add may return the index of an entry already there, when a sorted list ignores duplicates; that
// entry then receives Obj.
int TkxWideStrings::AddObject(const std::u16string& S, void* Obj) {
  const int i = Add(S);
  PutObjectAt(i, Obj);
  return i;
}

void TkxWideStrings::AddList(const TStringList& Strings) {
  TkxUpdateBlock update(*this);
  const int n = Strings.Count();
  for (int i = 0; i < n; ++i) AddObject(Utf8ToUtf16(Strings.Get(i)), Strings.GetObjectAt(i));
}

void TkxWideStrings::AddWideList(const TkxWideStrings& Strings) {
  TkxUpdateBlock update(*this);
  const int n = Strings.GetCount();
  for (int i = 0; i < n; ++i) AddObject(Strings.GetString(i), Strings.GetObjectAt(i));
}

void TkxWideStrings::Exchange(int Index1, int Index2) {
  TkxUpdateBlock update(*this);
  const std::u16string s1 = GetString(Index1);
  const std::u16string s2 = GetString(Index2);
  void* o1 = GetObjectAt(Index1);
  void* o2 = GetObjectAt(Index2);
  PutString(Index1, s2);
  PutObjectAt(Index1, o2);
  PutString(Index2, s1);
  PutObjectAt(Index2, o1);
}

int TkxWideStrings::IndexOf(const std::u16string& S) const {
  const int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (CompareAsciiNoCase(GetString(i), S) == 0) return i;
  return -1;
}

int TkxWideStrings::IndexOfNamePart(const std::u16string& Name) const {
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    const std::u16string s = GetString(i);
    // Only the first equals sign divides name and value, so "Width=100" is found under "width";
    // entries without one are passed over.
    const std::size_t eq = s.find(u'=');
    if (eq != std::u16string::npos && CompareAsciiNoCase(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

void TkxWideStrings::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, TFileMode::fmOpenRead);
  LoadFromStream(file);
}

void TkxWideStrings::LoadFromStream(TStream& Stream) {
  // Everything left in the stream is taken as the text. All checks and reading come before
  // SetAllText, so a failed read leaves the list unchanged.
  const std::int64_t size = Stream.Remaining();
  std::uint8_t mark[2];
  if (size < 2) throw EReadError("Stream read error");
  Stream.ReadBuffer(mark, 2);
  const bool little = mark[0] == 0xFF && mark[1] == 0xFE;
  const bool big = mark[0] == 0xFE && mark[1] == 0xFF;
  // Text without a byte-order mark, or with half a code unit at its end, is not UTF-16 text.
  if ((!little && !big) || (size - 2) % 2 != 0) throw EReadError("Stream read error");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size - 2));
  if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), bytes.size());
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // FF FE 41 00 and FE FF 00 41 both give 0x0041. Building the unit from bytes makes the result
    // independent of the machine's byte order.
    const unsigned lo = little ? bytes[2 * i] : bytes[2 * i + 1];
    const unsigned hi = little ? bytes[2 * i + 1] : bytes[2 * i];
    text[i] = static_cast<char16_t>(lo | (hi << 8));
  }
  SetAllText(text);
}

void TkxWideStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // Checked first: a move that cannot finish must not lose the entry it took out.
  if (Sorted) ListError("sorted list error");
  if (NewIndex < 0 || NewIndex >= GetCount()) ListError("list index error");
  const std::u16string s = GetString(CurIndex);
  void* obj = GetObjectAt(CurIndex);
  TkxUpdateBlock update(*this);
  Delete(CurIndex);
  InsertObject(NewIndex, s, obj);
}

void TkxWideStrings::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, TFileMode::fmCreate);
  SaveToStream(file);
}

void TkxWideStrings::SaveToStream(TStream& Stream) const {
  const std::u16string text = GetAllText();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 + text.size() * 2);
  bytes.push_back(0xFF);
  bytes.push_back(0xFE);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  Stream.WriteBuffer(bytes.data(), bytes.size());
}

void TkxWideStrings::SetText(const char16_t* P) {
  if (P == nullptr) {
    SetAllText(std::u16string());
    return;
  }
  SetAllText(std::u16string(P));  // up to the terminating zero
}

void TkxWideStrings::Sort() {}

int TkxWideStrings::Add(const std::u16string& S) {
  const int i = GetCount();
  Insert(i, S);
  return i;
}

// Delete and Clear are empty here. A descendant that stores entries must override both, or
// PutString and SetAllText would leave the old ones in place.
void TkxWideStrings::Delete(int) {}
void TkxWideStrings::Clear() {}

// The call comes before the count rises, and in EndUpdate after it falls, because the list class
// raises its events only at a count of zero. Nested updates therefore give one pair.
void TkxWideStrings::BeginUpdate() {
  if (updateCount_ == 0) UpdateStateChanged(true);
  ++updateCount_;
}

void TkxWideStrings::EndUpdate() {
  if (updateCount_ <= 0) return;
  --updateCount_;
  if (updateCount_ == 0) UpdateStateChanged(false);
}

void TkxWideStrings::InsertObject(int Index, const std::u16string& S, void* Obj) {
  Insert(Index, S);
  PutObjectAt(Index, Obj);
}

void TkxWideStrings::Assign(const TPersistent* Source) {
  if (const auto* strings = dynamic_cast<const TkxWideStrings*>(Source)) {
    if (strings == this) return;
    TkxUpdateBlock update(*this);
    Clear();
    AddWideList(*strings);
    return;
  }
  if (const auto* list = dynamic_cast<const TStringList*>(Source)) {
    TkxUpdateBlock update(*this);
    Clear();
    AddList(*list);
    return;
  }
  inherited::Assign(Source);
}

void TkxWideStrings::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "strings",
      [this](TReader& Reader) {
        // Read whole before the list changes: a malformed list leaves it as it was.
        std::vector<std::u16string> read;
        Reader.ReadListBegin();
        while (!Reader.EndOfList()) read.push_back(Reader.ReadWideString());
        Reader.ReadListEnd();
        TkxUpdateBlock update(*this);
        Clear();
        for (const auto& s : read) Add(s);
      },
      [this](TWriter& Writer) {
        Writer.WriteListBegin();
        const int n = GetCount();
        for (int i = 0; i < n; ++i) Writer.WriteWideString(GetString(i));
        Writer.WriteListEnd();
      },
      GetCount() > 0);
}

void TkxWideStrings::AssignTo(TPersistent* Dest) const {
  auto* list = dynamic_cast<TStringList*>(Dest);
  if (list == nullptr) {
    inherited::AssignTo(Dest);
    return;
  }
  TkxUpdateBlock update(*list);
  list->Clear();
  const int n = GetCount();
  for (int i = 0; i < n; ++i) list->AddObject(Utf16ToUtf8(GetString(i)), GetObjectAt(i));
}

// ---- TkxWideStringList

TkxWideStringList::~TkxWideStringList() {
  // No events while dying.
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TkxWideStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= GetCount()) ListError("list index error");
}

int TkxWideStringList::CompareItems(const std::u16string& S1, const std::u16string& S2) const {
  return CaseSensitive ? CompareOrdinal(S1, S2) : CompareAsciiNoCase(S1, S2);
}

std::u16string TkxWideStringList::GetString(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].S;
}

void* TkxWideStringList::GetObjectAt(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].Obj;
}

void TkxWideStringList::PutString(int Index, const std::u16string& S) {
  // Replacing a string in place could break the order that Find needs.
  if (Sorted) ListError("sorted list error");
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);  // a handler may have shortened the list
  items_[static_cast<std::size_t>(Index)].S = S;
  Changed();
}

void TkxWideStringList::PutObjectAt(int Index, void* Obj) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].Obj = Obj;
  Changed();
}

// capacity_ is the list's own figure, which InsertItem compares with the count. Asking for less
// than the count drops entries from the end: 2 on a list of five keeps the first two.
void TkxWideStringList::SetCapacity(int N) {
  if (N < 0) N = 0;
  // The array never holds fewer entries than the list has.
  if (N < GetCount()) items_.resize(static_cast<std::size_t>(N));
  if (N < capacity_)
    items_.shrink_to_fit();
  else
    items_.reserve(static_cast<std::size_t>(N));
  capacity_ = N;
}

void TkxWideStringList::UpdateStateChanged(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TkxWideStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
  Changed();
}

int TkxWideStringList::IndexOf(const std::u16string& S) const {
  if (!Sorted) return TkxWideStrings::IndexOf(S);
  int i = 0;
  return Find(S, i) ? i : -1;
}

void TkxWideStringList::Insert(int Index, const std::u16string& S) {
  if (Sorted) ListError("sorted list error");
  if (Index < 0 || Index > GetCount()) ListError("list index error");
  InsertItem(Index, S);
}

void TkxWideStringList::InsertItem(int Index, const std::u16string& S) {
  Changing();
  if (Index > GetCount()) Index = GetCount();  // a handler may have shortened the list
  if (GetCount() == capacity_) Grow();
  items_.insert(items_.begin() + Index, Entry{S, nullptr});
  Changed();
}

void TkxWideStringList::Grow() {
  // From 0 the capacity goes 4, 8, 12, 28, 44, 60, 76, 95: fixed steps first, then a quarter more
  // each time.
  const int step = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
  SetCapacity(capacity_ + step);
}

// Find also sets index to the place where S belongs, so an insert keeps the order. An equal entry
// is returned, refused with an exception or joined by a second one, depending on Duplicates.
int TkxWideStringList::Add(const std::u16string& S) {
  int index = GetCount();
  if (Sorted && !SortByObjects) {
    if (Find(S, index)) {
      if (Duplicates == TkxDuplicates::dupIgnore) return index;
      if (Duplicates == TkxDuplicates::dupError) ListError("Doublicate string");
    }
  }
  InsertItem(index, S);
  return index;
}

void TkxWideStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  items_.erase(items_.begin() + Index);  // the object is not freed
  Changed();
}

void TkxWideStringList::Clear() {
  // An empty list raises no events and keeps its capacity.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  SetCapacity(0);
  Changed();
}

namespace {

// Binary search over Count sorted entries; CompareAt(i) compares entry i with the value sought.
// Index is where the value stands or would be inserted; with FirstOfEqual, the first of equal
// entries.
template <typename TCompareAt>
bool SortedSearch(int Count, bool FirstOfEqual, int& Index, const TCompareAt& CompareAt) {
  // Entries before low are smaller than the value sought, entries after high are not. Seeking d in
  // a, c, e tries c, then e, and ends with Index 2 and false.
  int low = 0;
  int high = Count - 1;
  bool found = false;
  while (low <= high) {
    // Added as unsigned, so the sum cannot overflow an int in a very long list.
    const int mid = static_cast<int>((static_cast<unsigned>(low) + static_cast<unsigned>(high)) >> 1);
    const int c = CompareAt(mid);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // This puts low past high and ends the loop at the match just met. Without it the search
        // goes on to the left: for b in b, b, b the index is 1 with the flag and 0 without.
        if (FirstOfEqual) low = mid;
      }
    }
  }
  Index = low;
  return found;
}

}  // namespace

void TkxWideStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TkxWideStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

// The entries must be in the order QuickSortStrings makes, which folds case; in any other order
// the halving can miss an entry.
bool TkxWideStringList::Find(const std::u16string& S, int& Index) const {
  return SortedSearch(GetCount(), Duplicates != TkxDuplicates::dupAccept, Index, [&](int I) {
    return CompareAsciiNoCase(items_[static_cast<std::size_t>(I)].S, S);
  });
}

// Needs the order of QuickSortObjects, larger values first.
bool TkxWideStringList::FindObject(const void* Value, int& Index) const {
  return SortedSearch(GetCount(), Duplicates != TkxDuplicates::dupAccept, Index, [&](int I) {
    return CompareObjectValues(items_[static_cast<std::size_t>(I)].Obj, Value);
  });
}

void TkxWideStringList::Sort() {
  // Once Sorted is set this does nothing, so the entries must be put in order before that.
  if (Sorted || GetCount() < 2) return;
  Changing();
  // The OnChanging handler may have shortened the list.
  if (GetCount() >= 2) {
    if (SortByObjects)
      QuickSortObjects(0, GetCount() - 1);
    else
      QuickSortStrings(0, GetCount() - 1);
  }
  Changed();
}

// Splits around the middle entry's value, recurses into the left part and loops on the right one.
// c, a, b becomes a, c, b around a, then a, b, c. Equal entries may change their relative order.
void TkxWideStringList::QuickSortStrings(int L, int R) {
  int i = 0;
  do {
    i = L;
    int j = R;
    // A copy, because the swaps can move the middle entry.
    const std::u16string p = items_[static_cast<std::size_t>((L + R) >> 1)].S;
    do {
      while (CompareAsciiNoCase(items_[static_cast<std::size_t>(i)].S, p) < 0) ++i;
      while (CompareAsciiNoCase(items_[static_cast<std::size_t>(j)].S, p) > 0) --j;
      if (i <= j) {
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSortStrings(L, j);
    L = i;
  } while (i < R);
}

// Same scheme as QuickSortStrings, but on the pointers; entries are swapped whole, so strings stay
// with their objects.
void TkxWideStringList::QuickSortObjects(int L, int R) {
  int i = 0;
  do {
    i = L;
    int j = R;
    const void* p = items_[static_cast<std::size_t>((L + R) >> 1)].Obj;
    do {
      while (CompareObjectValues(items_[static_cast<std::size_t>(i)].Obj, p) < 0) ++i;
      while (CompareObjectValues(items_[static_cast<std::size_t>(j)].Obj, p) > 0) --j;
      if (i <= j) {
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSortObjects(L, j);
    L = i;
  } while (i < R);
}

}  // namespace kx
