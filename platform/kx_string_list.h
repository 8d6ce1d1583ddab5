#pragma once
// The platform's list of 8-bit strings, each with an associated object (an untyped reference,
// not owned).
#include <string>
#include <vector>

#include "kx_events.h"
#include "kx_persistent.h"

namespace kx {

class TStringList : public TPersistent {
  KX_CLASS(TStringList, TPersistent)
  TStringList() = default;
  ~TStringList() override;

  int Count() const { return static_cast<int>(items_.size()); }
  // Bad indexes raise EListError "List index error".
  const std::string& Get(int Index) const;
  void Put(int Index, const std::string& S);
  void* GetObjectAt(int Index) const;
  void PutObjectAt(int Index, void* Obj);

  int Add(const std::string& S);
  int AddObject(const std::string& S, void* Obj);
  void Insert(int Index, const std::string& S);
  void InsertObject(int Index, const std::string& S, void* Obj);
  void Delete(int Index);
  void Clear();
  // Replaces the list with the lines of Text, broken at LF (a CR before it is dropped); a text
  // that ends with a line break has no empty last line.
  void SetText(const std::string& Text);
  // The first entry equal to S, ASCII case-insensitively; -1 when none.
  int IndexOf(const std::string& S) const;

  // Changes inside an update block fire one OnChanging at its start and one OnChange at its end.
  void BeginUpdate();
  void EndUpdate();

  // From another string list: its strings and objects replace this list's.
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

private:
  struct Entry {
    std::string S;
    void* Obj = nullptr;
  };
  void CheckIndex(int Index) const;
  void Changing();
  void Changed();

  std::vector<Entry> items_;
  int updateCount_ = 0;
};

}  // namespace kx
