#pragma once
// Lists of UTF-16 strings, each with an associated object (an untyped reference, not owned).
// TkxWideStrings is the abstract list; TkxWideStringList keeps its entries in one array.
#include <string>
#include <vector>

#include "kx_events.h"
#include "kx_persistent.h"
#include "kx_streams.h"
#include "kx_string_list.h"

namespace kx {

class TkxWideStrings : public TPersistent {
  KX_CLASS(TkxWideStrings, TPersistent)
  TkxWideStrings() = default;

  virtual int CompareItems(const std::u16string& S1, const std::u16string& S2) const;
  virtual std::u16string GetString(int Index) const = 0;
  virtual int GetCapacity() const;
  virtual int GetCount() const = 0;
  virtual void* GetObjectAt(int Index) const;
  virtual std::u16string GetAllText() const;
  virtual void PutString(int Index, const std::u16string& S);
  virtual void PutObjectAt(int Index, void* Obj);
  virtual void SetCapacity(int N);
  virtual void SetAllText(const std::u16string& Text);
  virtual void UpdateStateChanged(bool Updating);
  virtual int AddObject(const std::u16string& S, void* Obj);
  // Each 8-bit (UTF-8) string converted to UTF-16, added with its object.
  virtual void AddList(const TStringList& Strings);
  virtual void AddWideList(const TkxWideStrings& Strings);
  virtual void Exchange(int Index1, int Index2);
  virtual int IndexOf(const std::u16string& S) const;
  // The first entry "Name=..." whose part before the first "=" equals Name.
  virtual int IndexOfNamePart(const std::u16string& Name) const;
  virtual void Insert(int Index, const std::u16string& S) = 0;
  virtual void LoadFromFile(const std::string& FileName);
  // Reads UTF-16 text after a byte-order mark (either order); raises EReadError for a stream
  // without one, or one that is truncated, and then leaves the list as it was.
  virtual void LoadFromStream(TStream& Stream);
  virtual void Move(int CurIndex, int NewIndex);
  virtual void SaveToFile(const std::string& FileName) const;
  // Writes FF FE and the text as UTF-16LE, every line followed by CR LF.
  virtual void SaveToStream(TStream& Stream) const;
  virtual void SetText(const char16_t* P);
  virtual void Sort();
  virtual int Add(const std::u16string& S);
  virtual void Delete(int Index);
  virtual void Clear();

  void BeginUpdate();
  void EndUpdate();
  void InsertObject(int Index, const std::u16string& S, void* Obj);
  // Streams the strings (not the objects) as the defined property "strings", a list of wide
  // strings, written when the list is not empty.
  void DefineProperties(TFiler& Filer) override;
  // From another wide-string list, or a platform string list (converted to UTF-16): its strings
  // and objects replace this list's.
  void Assign(const TPersistent* Source) override;

  // Convenience views over GetString and GetCount.
  std::u16string operator[](int Index) const { return GetString(Index); }
  int Count() const { return GetCount(); }

  // Set directly by owners; setting them changes nothing by itself.
  bool CaseSensitive = false;
  bool Sorted = false;

protected:
  // Into a platform string list: the strings converted to UTF-8, with their objects.
  void AssignTo(TPersistent* Dest) const override;
  int UpdateCount() const { return updateCount_; }

private:
  int updateCount_ = 0;
};

// What Add does with a string already present in a sorted list.
enum class TkxDuplicates { dupIgnore, dupAccept, dupError };

class TkxWideStringList : public TkxWideStrings {
  KX_CLASS(TkxWideStringList, TkxWideStrings)
  TkxWideStringList() = default;
  ~TkxWideStringList() override;

  int CompareItems(const std::u16string& S1, const std::u16string& S2) const override;
  std::u16string GetString(int Index) const override;
  int GetCapacity() const override { return capacity_; }
  int GetCount() const override { return static_cast<int>(items_.size()); }
  void* GetObjectAt(int Index) const override;
  void PutString(int Index, const std::u16string& S) override;
  void PutObjectAt(int Index, void* Obj) override;
  void SetCapacity(int N) override;
  void UpdateStateChanged(bool Updating) override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const std::u16string& S) const override;
  void Insert(int Index, const std::u16string& S) override;
  void Sort() override;
  int Add(const std::u16string& S) override;
  void Delete(int Index) override;
  void Clear() override;

  virtual void Changed();
  virtual void Changing();
  // Bisection over the sorted entries; Index is where S is or would go.
  virtual bool Find(const std::u16string& S, int& Index) const;
  // The same over the objects taken as pointer-sized integers, larger values first.
  virtual bool FindObject(const void* Value, int& Index) const;

  TkxDuplicates Duplicates = TkxDuplicates::dupIgnore;
  bool SortByObjects = false;
  // Sender is the list.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

private:
  struct Entry {
    std::u16string S;
    void* Obj = nullptr;
  };

  void CheckIndex(int Index) const;
  void InsertItem(int Index, const std::u16string& S);
  void Grow();
  void QuickSortStrings(int L, int R);
  void QuickSortObjects(int L, int R);

  std::vector<Entry> items_;
  int capacity_ = 0;
};

// Makes both list classes known to component streams; the first registration at start-up.
void RegisterWideStringClasses();

}  // namespace kx
