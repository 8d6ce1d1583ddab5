/*
 * Each edit checks its index, calls Changing, touches items_ and then calls Changed, so an
 * exception from OnChanging stops the edit before it starts. Both notifications are silent while
 * updateCount_ is above zero, which lets SetText and Assign rebuild the list entry by entry under
 * a single pair of events. Handlers run synchronously and may edit the list themselves, so indexes
 * are validated again after Changing.
 */
#include "kx_string_list.h"

#include <algorithm>

#include "kx_class_builder.h"
#include "kx_exceptions.h"
#include "kx_update_block.h"

namespace kx {

KX_IMPLEMENT_CLASS(TStringList) {}

namespace {

// Only a to z are folded; other bytes, including those of UTF-8 sequences, must match exactly. The
// size test comes first because std::equal reads as many bytes from B as A has.
bool SameTextAscii(const std::string& A, const std::string& B) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&](char a, char b) {
           return upper(a) == upper(b);
         });
}

}  // namespace

TStringList::~TStringList() {
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index error");
}

const std::string& TStringList::Get(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].S;
}

void TStringList::Put(int Index, const std::string& S) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);  // a handler may have shortened the list
  items_[static_cast<std::size_t>(Index)].S = S;
  Changed();
}

void* TStringList::GetObjectAt(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].Obj;
}

void TStringList::PutObjectAt(int Index, void* Obj) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].Obj = Obj;
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, void* Obj) {
  const int i = Count();
  InsertObject(i, S, Obj);
  return i;
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, void* Obj) {
  if (Index < 0 || Index > Count()) throw EListError("List index error");
  Changing();
  // If OnChanging shortened the list, the entry goes to the end: Index 5 with 3 entries left
  // becomes 3.
  Index = std::min(Index, Count());
  items_.insert(items_.begin() + Index, Entry{S, Obj});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  CheckIndex(Index);
  items_.erase(items_.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::SetText(const std::string& Text) {
  TkxUpdateBlock update(*this);
  Clear();
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Add(line);
    // Skips the LF. "a\r\n\r\nb\n" gives "a", "" and "b"; start then equals the size, 7, and the
    // loop ends.
    start = end + 1;
  }
}

int TStringList::IndexOf(const std::string& S) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameTextAscii(items_[i].S, S)) return static_cast<int>(i);
  return -1;
}

void TStringList::BeginUpdate() {
  // Must precede the increment, since Changing is silent once the count is nonzero; nested blocks
  // only count.
  if (updateCount_ == 0) Changing();
  ++updateCount_;
}

void TStringList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
  if (updateCount_ <= 0) return;
  if (--updateCount_ == 0) Changed();
}

void TStringList::Changing() {
  if (updateCount_ == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::Assign(const TPersistent* Source) {
  const auto* list = dynamic_cast<const TStringList*>(Source);
  // A null Source also takes this path.
  if (list == nullptr) {
    inherited::Assign(Source);
    return;
  }
  // Without this return, Clear would empty the source before it is copied.
  if (list == this) return;
  TkxUpdateBlock update(*this);
  Clear();
  for (const Entry& e : list->items_) AddObject(e.S, e.Obj);
}

}  // namespace kx
