/*
 * These tests pin down the pointer list and the UTF-16 string list: growth, ordering, lookup,
 * errors, events, conversion, component streaming and the file format. Most are table driven: a
 * fresh list is filled, one operation runs, and the content is compared through a helper that
 * copies the lines out. Failure tests also check that the old content is intact and, where
 * handlers are attached, that no event fired. Objects attached to strings are mostly made-up
 * addresses that serve as identity tags. File tests share a fixture that gives each test its own
 * temporary directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kx_component_stream.h"
#include "kx_platform.h"
#include "kx_scene.h"

// A component that publishes a wide-string list, as list boxes and memos do.
class TListHolder : public kx::TComponent {
  KX_CLASS(TListHolder, kx::TComponent)
  kx::TkxWideStringList* GetItems() const { return items_.get(); }
  // The setter copies the content into the list the holder already owns, so the caller keeps
  // ownership of Value and pointers handed out by GetItems remain valid.
  void SetItems(kx::TkxWideStringList* Value) { items_->Assign(Value); }

private:
  std::unique_ptr<kx::TkxWideStringList> items_ = std::make_unique<kx::TkxWideStringList>();
};

// The property name given here becomes the prefix in the text form, which is why the streaming
// test looks for "Items.strings".
KX_IMPLEMENT_CLASS(TListHolder) { b.Property("Items", &TListHolder::GetItems, &TListHolder::SetItems); }

namespace {

using kx::TkxDuplicates;
using kx::TkxWideStringList;
using Lines = std::vector<std::u16string>;

Lines LinesOf(const kx::TkxWideStrings& list) {
  Lines out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetString(i));
  return out;
}

// Turns a string into plain ASCII for failure messages. Anything outside printable ASCII becomes
// an escape per UTF-16 unit, so a character beyond the basic plane shows up as two escapes.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      // The longest output is a backslash, a u, four hex digits and the terminator, 7 bytes in
      // all, because a char16_t never exceeds FFFF.
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

std::string Show(const Lines& lines) {
  std::string out = "[";
  for (const auto& l : lines) out += "\"" + Narrow(l) + "\" ";
  return out + "]";
}

// Makes a recognisable pointer from a number. Such pointers may be compared but must not be
// dereferenced.
void* Obj(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<std::uint8_t> BytesOf(kx::TMemoryStream& s) { return s.Bytes(); }

// Runs Op and expects the list error with Text.
void ExpectListError(const std::function<void()>& Op, const char* Text) {
  // Only the list error is caught. Another exception type leaves the helper and fails the test.
  // The text is compared exactly, which matters because the two list classes differ in the capital
  // of "List index error".
  try {
    Op();
    ADD_FAILURE() << "no list error, expected \"" << Text << "\"";
  } catch (const kx::EListError& e) {
    EXPECT_STREQ(e.what(), Text);
  }
}

// ---- object list

struct Node {
  kx::TkxObjectList<Node>* owner = nullptr;
  Node* alsoRemove = nullptr;  // freed together with this node, as a child would be
  int* freed = nullptr;
  // Runs while FreeAndClear is still working on the list, so the list has to tolerate items
  // vanishing during its own loop. Both freed and, when alsoRemove is set, owner must be non-null.
  ~Node() {
    ++*freed;
    if (owner) owner->Remove(this);
    if (alsoRemove) {
      // The other node is taken out before it is deleted. Its own destructor then calls Remove
      // again, which finds nothing and returns -1.
      owner->Remove(alsoRemove);
      delete alsoRemove;
    }
  }
};

TEST(ObjectList, GrowsBySixteenAndKeepsOrder) {
  kx::TkxObjectList<int> list;
  int values[40] = {};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(list.Add(&values[i]), i);
  // Sixteen items fill the first block exactly; the seventeenth forces the next block, giving 32.
  EXPECT_EQ(list.Capacity(), 16);
  list.Add(&values[16]);
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(list.Count(), 17);

  list.Insert(0, &values[30]);
  EXPECT_EQ(list.GetItem(0), &values[30]);
  EXPECT_EQ(list.GetItem(1), &values[0]);
  // Inserting at the front moved everything up by one, so the item added at index 16 is now at 17.
  EXPECT_EQ(list.IndexOf(&values[16]), 17);
  EXPECT_EQ(list.Remove(&values[30]), 0);
  EXPECT_EQ(list.Remove(&values[30]), -1);
  EXPECT_EQ(list.IndexOf(&values[39]), -1);
  list.Delete(0);
  EXPECT_EQ(list.GetItem(0), &values[1]);
  EXPECT_EQ(list.Count(), 16);

  // Raising the count from 16 to 20 pads the new slots with null.
  list.SetCount(20);
  EXPECT_EQ(list.GetItem(19), nullptr);
  // A capacity below the count cuts the list: the items from index 10 on are dropped.
  list.SetCapacity(10);
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(list.Capacity(), 10);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(ObjectList, BadIndexRaisesTheListIndexError) {
  kx::TkxObjectList<int> list;
  int v = 0;
  list.Add(&v);
  // The list has one item, so 1 and -1 are out of range for reading and deleting, and 2 lies past
  // the end for inserting. The count check afterwards shows that the failed calls changed nothing.
  for (auto op : std::vector<std::function<void()>>{[&] { list.GetItem(1); }, [&] { list.GetItem(-1); },
                                                    [&] { list.Delete(1); }, [&] { list.Insert(2, &v); }}) {
    ExpectListError(op, "List index error");
  }
  EXPECT_EQ(list.Count(), 1);
}

TEST(ObjectList, FreeAndClearFreesEachItemOnce) {
  kx::TkxObjectList<Node> list;
  int freed = 0;
  auto make = [&] {
    Node* n = new Node;
    n->owner = &list;
    n->freed = &freed;
    return n;
  };
  Node* a = make();
  Node* b = make();
  Node* c = make();
  Node* d = make();
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Add(d);
  // This needs d to be freed before b. Were b deleted first, d would still hold its address and
  // delete it a second time. The expected total of 4 also shows that c and a are not skipped when
  // two entries vanish at once.
  d->alsoRemove = b;  // freeing d also frees and removes b
  list.FreeAndClear();
  EXPECT_EQ(freed, 4);
  EXPECT_EQ(list.Count(), 0);
}

// ---- wide-string list: growth, sorted adds, Find

TEST(WideStringList, CapacityGrowsByTheStepRule) {
  TkxWideStringList list;
  std::vector<int> seen = {list.GetCapacity()};
  for (int i = 0; i < 90; ++i) {
    list.Add(u"x");
    // Only changes are recorded, so the vector is the sequence of capacities, not one entry per
    // add.
    if (list.GetCapacity() != seen.back()) seen.push_back(list.GetCapacity());
  }
  // Steps are 4 up to a capacity of 12, then 16 up to 76, then a quarter of the current capacity:
  // 76 + 19 = 95, which holds all 90 strings.
  EXPECT_EQ(seen, (std::vector<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST(WideStringList, SortedAddsUnderEachDuplicateRule) {
  struct Case {
    TkxDuplicates rule;
    Lines adds;
    std::vector<int> indexes;
    Lines expected;
  };
  // Add returns where the string ended up, or under dupIgnore the index of the entry already
  // there: "B" gives 1 because "b" sits at 1, and the first spelling is kept. Under dupAccept an
  // equal string goes in front of its equals: after "a", "b", both "B" and the later "b" land at
  // 1, giving a, b, B, b. Case is folded for ASCII letters but not for the Greek or accented ones
  // here, so those pairs remain separate entries.
  const Case cases[] = {
      {TkxDuplicates::dupIgnore, {u"b", u"a", u"c", u"B"}, {0, 0, 2, 1}, {u"a", u"b", u"c"}},
      {TkxDuplicates::dupIgnore, {u"ABC", u"abc"}, {0, 0}, {u"ABC"}},
      {TkxDuplicates::dupAccept, {u"b", u"a", u"B", u"b"}, {0, 0, 1, 1}, {u"a", u"b", u"B", u"b"}},
      {TkxDuplicates::dupError, {u"b", u"a", u"c"}, {0, 0, 2}, {u"a", u"b", u"c"}},
      // The UTF-16 strings themselves are compared: distinct non-Latin strings stay distinct.
      {TkxDuplicates::dupIgnore,
       {u"\u03B3", u"\u03B1", u"\u03A9", u"\u03C9", u"\u03B2", u"\u03B1"},
       {0, 0, 0, 3, 2, 1},
       {u"\u03A9", u"\u03B1", u"\u03B2", u"\u03B3", u"\u03C9"}},
      {TkxDuplicates::dupIgnore,
       {u"\U0001F601", u"\U0001F600", u"\u00E9", u"e", u"\u00C9"},
       {0, 0, 0, 0, 1},
       {u"e", u"\u00C9", u"\u00E9", u"\U0001F600", u"\U0001F601"}},
  };
  for (const auto& c : cases) {
    TkxWideStringList list;
    list.Sorted = true;
    list.Duplicates = c.rule;
    std::vector<int> indexes;
    for (const auto& s : c.adds) indexes.push_back(list.Add(s));
    EXPECT_EQ(indexes, c.indexes) << Show(c.adds);
    EXPECT_EQ(LinesOf(list), c.expected) << Show(LinesOf(list));
  }

  // The failing duplicate needs its own list, since the table above expects every add to return an
  // index.
  TkxWideStringList list;
  list.Sorted = true;
  list.Duplicates = TkxDuplicates::dupError;
  list.Add(u"b");
  list.Add(u"a");
  // "B" equals the stored "b" when case is ignored, so the add is refused and the list keeps its
  // two entries.
  ExpectListError([&] { list.Add(u"B"); }, "Doublicate string");
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b"}));
}

TEST(WideStringList, Find) {
  TkxWideStringList list;
  list.Sorted = true;
  for (auto s : {u"cherry", u"apple", u"Banana", u"date", u"\u00C4pfel"}) list.Add(s);
  // The accented capital is U+00C4, above every ASCII letter, so it sorts last and not beside
  // "apple".
  ASSERT_EQ(LinesOf(list), (Lines{u"apple", u"Banana", u"cherry", u"date", u"\u00C4pfel"}));
  struct Case {
    std::u16string s;
    bool found;
    int index;
  };
  // On a miss, index receives the place where the string would be inserted: "blueberry" gives 2,
  // before "cherry", and the lower-case accented word gives 5, one past the last entry. An empty
  // string sorts before everything and gives 0.
  const Case cases[] = {
      {u"banana", true, 1}, {u"APPLE", true, 0},     {u"blueberry", false, 2}, {u"", false, 0},
      {u"zzz", false, 4},   {u"\u00C4pfel", true, 4}, {u"\u00E4pfel", false, 5}, {u"dat", false, 3},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that Find writes the index on a miss as well.
    int index = -1;
    EXPECT_EQ(list.Find(c.s, index), c.found) << Narrow(c.s);
    EXPECT_EQ(index, c.index) << Narrow(c.s);
    EXPECT_EQ(list.IndexOf(c.s), c.found ? c.index : -1) << Narrow(c.s);
  }

  TkxWideStringList plain;
  for (auto s : {u"x", u"Key", u"KEY"}) plain.Add(s);
  // An unsorted list is searched from the front, so "Key" at 1 wins over the equal "KEY" at 2.
  EXPECT_EQ(plain.IndexOf(u"key"), 1);
  EXPECT_EQ(plain.IndexOf(u"y"), -1);

  // Equal entries under the accept rule: Find reaches the leftmost one.
  TkxWideStringList dups;
  dups.Sorted = true;
  dups.Duplicates = TkxDuplicates::dupAccept;
  for (auto s : {u"a", u"b", u"b", u"b", u"b", u"c"}) dups.Add(s);
  int index = -1;
  EXPECT_TRUE(dups.Find(u"B", index));
  // The four equal entries occupy 1 to 4. Stopping at whichever one a binary search happens to hit
  // first would give an unstable answer, so the search has to continue to the left edge.
  EXPECT_EQ(index, 1);
}

TEST(WideStringList, CompareItemsHonoursCaseSensitivity) {
  TkxWideStringList list;
  EXPECT_EQ(list.CompareItems(u"abc", u"ABC"), 0);
  // When one string is a prefix of the other, the shorter comes first.
  EXPECT_LT(list.CompareItems(u"ab", u"ABC"), 0);
  EXPECT_GT(list.CompareItems(u"b", u"A"), 0);
  EXPECT_NE(list.CompareItems(u"\u00E4", u"\u00C4"), 0);
  list.CaseSensitive = true;
  // With case respected, "a" (0x61) is greater than "A" (0x41).
  EXPECT_GT(list.CompareItems(u"abc", u"ABC"), 0);
  EXPECT_EQ(list.CompareItems(u"abc", u"abc"), 0);
  // The comparison is between code units: 0x00E4 against 0xD83D, the first half of the surrogate
  // pair.
  EXPECT_LT(list.CompareItems(u"\u00E4", u"\U0001F600"), 0);
}

TEST(WideStringList, SortOrdersByStringsOrByObjects) {
  TkxWideStringList list;
  // GetCount is evaluated before the add, so the objects number the strings from 1 in their
  // original order: "pear" carries 1 and "Apple" carries 2.
  for (auto s : {u"pear", u"Apple", u"fig", u"banana", u"Cherry"}) list.AddObject(s, Obj(list.GetCount() + 1));
  int changes = 0;
  // Attached after the adds, so that only the sort is counted, and it must report once however
  // many entries it moves.
  list.OnChange = [&](kx::TObject*) { ++changes; };
  list.Sort();
  EXPECT_EQ(LinesOf(list), (Lines{u"Apple", u"banana", u"Cherry", u"fig", u"pear"}));
  EXPECT_EQ(list.GetObjectAt(0), Obj(2));  // objects travel with their strings
  EXPECT_EQ(list.GetObjectAt(4), Obj(1));
  EXPECT_EQ(changes, 1);

  // Many random strings: sorted order, same multiset.
  std::mt19937 rng(7);
  TkxWideStringList big;
  Lines all;
  for (int i = 0; i < 300; ++i) {
    std::u16string s;
    // The loop runs to n inclusive, giving 1 to 4 characters. The literal holds exactly eight
    // characters, so the index never reaches its terminator.
    for (int k = 0, n = static_cast<int>(rng() % 4); k <= n; ++k) s += static_cast<char16_t>(u"aAbBcz\u00E9\u4E2D"[rng() % 8]);
    big.Add(s);
    all.push_back(s);
  }
  big.Sort();
  Lines sorted = LinesOf(big);
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_LE(big.CompareItems(sorted[i - 1], sorted[i]), 0) << i;
  // Strings that differ only in case compare equal to the list and may come out in either order.
  // Sorting both vectors by code unit removes that freedom before the contents are compared.
  std::sort(sorted.begin(), sorted.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all);

  // Objects are pointer-sized: values beyond 32 bits keep their order (larger first).
  TkxWideStringList byObj;
  byObj.SortByObjects = true;
  // On 64-bit builds the low half of this value is zero, so a comparison cut to 32 bits would rank
  // it below 5 and 7. On 32-bit builds doubling it gives 0x80000000, which a signed comparison
  // would treat as negative.
  const std::uintptr_t high = sizeof(void*) > 4 ? (std::uintptr_t{1} << 32) : 0x40000000u;
  byObj.AddObject(u"one", Obj(high));
  byObj.AddObject(u"two", Obj(5));
  byObj.AddObject(u"three", Obj(high * 2));
  byObj.AddObject(u"four", Obj(7));
  byObj.Sort();
  EXPECT_EQ(LinesOf(byObj), (Lines{u"three", u"one", u"four", u"two"}));
  int index = -1;
  EXPECT_TRUE(byObj.FindObject(Obj(high), index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(byObj.FindObject(Obj(6), index));
  // The objects run downwards as 2 * high, high, 7, 5, so 6 would be inserted at 3, between 7 and
  // 5.
  EXPECT_EQ(index, 3);

  // A sorted list is already in order: Sort leaves it alone.
  TkxWideStringList sortedList;
  sortedList.Sorted = true;
  sortedList.Add(u"b");
  sortedList.Add(u"a");
  int sortedChanges = 0;
  sortedList.OnChange = [&](kx::TObject*) { ++sortedChanges; };
  sortedList.Sort();
  EXPECT_EQ(sortedChanges, 0);
}

// ---- names, text and moves

TEST(WideStringList, NameValueAccess) {
  TkxWideStringList list;
  for (auto s : {u"Keyword=1", u"Key", u"key=1", u"Key=2", u"=empty", u"a=b=c"}) list.Add(s);
  struct Case {
    std::u16string name;
    int index;
  };
  // The name is what stands before the first equals sign, compared without case. "Key" therefore
  // skips entry 1, which has no equals sign, and takes the first match at 2. "a=b" fails because
  // the name of "a=b=c" is just "a", and "Ke" fails because a prefix is not enough.
  const Case cases[] = {{u"Key", 2}, {u"KEY", 2}, {u"Keyword", 0}, {u"", 4}, {u"a", 5}, {u"a=b", -1}, {u"Ke", -1}};
  for (const auto& c : cases) EXPECT_EQ(list.IndexOfNamePart(c.name), c.index) << Narrow(c.name);
}

TEST(WideStringList, SetAllTextLineBreaks) {
  struct Case {
    std::u16string text;
    Lines lines;
  };
  // CR followed by LF is one break, but LF followed by CR is two, which yields an empty line in
  // between. A break at the very end does not start another line. A zero character ends the text,
  // so whatever follows it is dropped; those rows pass an explicit length because the plain
  // literal would stop at the zero.
  const Case cases[] = {
      {u"a\r\nb\rc", {u"a", u"b", u"c"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\n", {u"a"}},
      {u"", {}},
      {u"\r\n", {u""}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"a\vb\fc", {u"a", u"b", u"c"}},
      {u"a\u2028b\u2029c\u2029", {u"a", u"b", u"c"}},
      {std::u16string(u"a\nb\0c\nd", 7), {u"a", u"b"}},
      {std::u16string(u"\0abc", 4), {}},
      {u"\u00FCber\r\n\U0001F600", {u"\u00FCber", u"\U0001F600"}},
  };
  for (const auto& c : cases) {
    TkxWideStringList list;
    // The old entry shows that the text replaces the content, even when the text is empty.
    list.Add(u"old");
    list.SetAllText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << Narrow(c.text) << " gave " << Show(LinesOf(list));
  }
  TkxWideStringList list;
  list.SetText(u"x\ny");
  EXPECT_EQ(LinesOf(list), (Lines{u"x", u"y"}));
  // Every line is followed by CR LF, the last one included, and an LF in the input is not
  // preserved as such.
  EXPECT_EQ(list.GetAllText(), u"x\r\ny\r\n");
  list.Clear();
  EXPECT_EQ(list.GetAllText(), u"");
}

TEST(WideStringList, MoveExchangePutAndAssign) {
  TkxWideStringList list;
  // Each object is the code of its string's letter, so a string separated from its object is easy
  // to spot.
  for (auto s : {u"a", u"b", u"c", u"d"}) list.AddObject(s, Obj(s[0]));
  // The target is the index the entry has after the move: "a" ends at 2, with "b" and "c" closing
  // up before it.
  list.Move(0, 2);
  EXPECT_EQ(LinesOf(list), (Lines{u"b", u"c", u"a", u"d"}));
  EXPECT_EQ(list.GetObjectAt(2), Obj('a'));
  list.Move(3, 0);
  EXPECT_EQ(LinesOf(list), (Lines{u"d", u"b", u"c", u"a"}));
  list.Exchange(0, 3);
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(list.GetObjectAt(0), Obj('a'));
  EXPECT_EQ(list.GetObjectAt(3), Obj('d'));
  list.PutString(1, u"B");
  EXPECT_EQ(list.GetString(1), u"B");
  EXPECT_EQ(list.GetObjectAt(1), Obj('b'));  // the object stays
  list.PutObjectAt(1, nullptr);
  EXPECT_EQ(list.GetObjectAt(1), nullptr);
  list.Delete(1);
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"c", u"d"}));

  TkxWideStringList copy;
  copy.Add(u"gone");
  copy.Assign(&list);
  EXPECT_EQ(LinesOf(copy), LinesOf(list));
  EXPECT_EQ(copy.GetObjectAt(2), Obj('d'));
}

// ---- errors and events

TEST(WideStringList, ErrorsLeaveTheListUnchanged) {
  struct Case {
    const char* what;
    bool sorted;
    std::function<void(TkxWideStringList&)> op;
    const char* text;
  };
  // The operations run on a list of three entries. The sorted cases use indexes that are in range,
  // so their error can come only from the sorted state and not from the bounds check.
  const Case cases[] = {
      {"GetString(-1)", false, [](TkxWideStringList& l) { l.GetString(-1); }, "list index error"},
      {"GetString(Count)", false, [](TkxWideStringList& l) { l.GetString(3); }, "list index error"},
      {"GetObjectAt(3)", false, [](TkxWideStringList& l) { l.GetObjectAt(3); }, "list index error"},
      {"PutString(3)", false, [](TkxWideStringList& l) { l.PutString(3, u"x"); }, "list index error"},
      {"PutObjectAt(-1)", false, [](TkxWideStringList& l) { l.PutObjectAt(-1, nullptr); }, "list index error"},
      {"Delete(3)", false, [](TkxWideStringList& l) { l.Delete(3); }, "list index error"},
      {"Exchange(0, 9)", false, [](TkxWideStringList& l) { l.Exchange(0, 9); }, "list index error"},
      {"Insert(4)", false, [](TkxWideStringList& l) { l.Insert(4, u"x"); }, "list index error"},
      {"Insert(-1)", false, [](TkxWideStringList& l) { l.Insert(-1, u"x"); }, "list index error"},
      {"Move(0, 3)", false, [](TkxWideStringList& l) { l.Move(0, 3); }, "list index error"},
      {"Move(5, 0)", false, [](TkxWideStringList& l) { l.Move(5, 0); }, "list index error"},
      {"sorted PutString", true, [](TkxWideStringList& l) { l.PutString(0, u"x"); }, "sorted list error"},
      {"sorted Insert", true, [](TkxWideStringList& l) { l.Insert(0, u"x"); }, "sorted list error"},
      {"sorted Move", true, [](TkxWideStringList& l) { l.Move(0, 2); }, "sorted list error"},
      {"duplicate", true,
       [](TkxWideStringList& l) {
         l.Duplicates = TkxDuplicates::dupError;
         l.Add(u"B");
       },
       "Doublicate string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TkxWideStringList list;
    for (auto s : {u"a", u"b", u"c"}) list.AddObject(s, Obj(s[0]));
    // Set after the adds, which are already in ascending order, so the list really is sorted when
    // the flag goes on.
    list.Sorted = c.sorted;
    int events = 0;
    // Both handlers share one counter. Its staying at zero means that the arguments are checked
    // before OnChanging is raised, so a listener never hears of a change that then fails.
    list.OnChanging = [&](kx::TObject*) { ++events; };
    list.OnChange = [&](kx::TObject*) { ++events; };
    ExpectListError([&] { c.op(list); }, c.text);
    EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c"}));
    EXPECT_EQ(list.GetObjectAt(1), Obj('b'));
    EXPECT_EQ(events, 0);
  }
}

TEST(WideStringList, UpdateBlocksFireOneEventPair) {
  TkxWideStringList list;
  std::string log;
  // The sender is the list itself.
  auto count = [&](kx::TObject* sender) {
    EXPECT_EQ(sender, &list);
    return std::to_string(static_cast<TkxWideStringList*>(sender)->GetCount());
  };
  list.OnChanging = [&](kx::TObject* sender) { log += "<" + count(sender); };
  list.OnChange = [&](kx::TObject* sender) { log += ">" + count(sender); };
  list.BeginUpdate();
  list.Add(u"a");
  list.Add(u"b");
  list.BeginUpdate();
  list.Add(u"c");
  list.EndUpdate();
  list.EndUpdate();
  // The inner EndUpdate is silent; OnChange waits for the outer one, when all three strings are
  // present.
  EXPECT_EQ(log, "<0>3");
  log.clear();
  list.Add(u"d");
  EXPECT_EQ(log, "<3>4");
  log.clear();
  list.SetAllText(u"x\ny\nz");
  // Replacing the text removes four lines and adds three, yet listeners see a single pair and no
  // intermediate empty state.
  EXPECT_EQ(log, "<4>3");
  log.clear();
  list.Clear();
  list.Clear();  // empty: nothing to announce
  EXPECT_EQ(log, "<3>0");

  // No events while the list is destroyed.
  log.clear();
  {
    TkxWideStringList dying;
    dying.Add(u"a");
    // The handlers go on after the add, so anything in the log could come only from the
    // destructor, which runs at the closing brace before the check.
    dying.OnChange = [&](kx::TObject*) { log += "!"; };
    dying.OnChanging = [&](kx::TObject*) { log += "!"; };
  }
  EXPECT_EQ(log, "");
}

TEST(WideStringList, AssignAndStreamingRegistration) {
  TkxWideStringList list;
  list.AddObject(u"a", Obj(1));
  list.AddObject(u"b", Obj(2));
  TkxWideStringList copy;
  copy.Add(u"gone");
  copy.Assign(&list);
  EXPECT_EQ(LinesOf(copy), (Lines{u"a", u"b"}));
  EXPECT_EQ(copy.GetObjectAt(1), Obj(2));
  // Clearing the target before copying would empty the list here, so assigning a list to itself
  // has to be recognised.
  copy.Assign(&copy);  // itself: nothing changes
  EXPECT_EQ(LinesOf(copy), (Lines{u"a", u"b"}));

  kx::RegisterWideStringClasses();
  kx::RegisterWideStringClasses();  // again: nothing
  const kx::TClassInfo* abstractClass = kx::GetClass("TkxWideStrings");
  ASSERT_NE(abstractClass, nullptr);
  // The abstract base is registered so that it can be looked up and used in inheritance checks,
  // but it cannot be instantiated.
  EXPECT_FALSE(abstractClass->CanCreate());
  // The lower-case name shows that class lookup ignores case.
  const kx::TClassInfo* cls = kx::GetClass("tkxwidestringlist");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->InheritsFrom(kx::TkxWideStrings::StaticClassInfo()));
  std::unique_ptr<kx::TPersistent> made = cls->CreatePersistent();
  ASSERT_NE(dynamic_cast<TkxWideStringList*>(made.get()), nullptr);
  made->Assign(&list);
  EXPECT_EQ(LinesOf(*static_cast<TkxWideStringList*>(made.get())), (Lines{u"a", u"b"}));
}

TEST(WideStringList, ConvertsToAndFromThePlatformStringList) {
  kx::TStringList narrow;
  int a = 0, b = 0;
  narrow.AddObject("plain", &a);
  narrow.AddObject("caf\xC3\xA9 \xF0\x9F\x98\x80", &b);  // UTF-8
  // FF can never occur in UTF-8. The bad byte becomes one replacement character and the text
  // around it survives.
  narrow.Add("bad \xFF byte");

  TkxWideStringList wide;
  wide.Add(u"gone");
  wide.Assign(&narrow);
  EXPECT_EQ(LinesOf(wide), (Lines{u"plain", u"caf\u00E9 \U0001F600", u"bad \uFFFD byte"}));
  EXPECT_EQ(wide.GetObjectAt(1), &b);

  wide.AddList(narrow);
  // AddList appends where Assign replaces: 3 + 3 = 6, and the first appended entry, with its
  // object, is at 3.
  EXPECT_EQ(wide.GetCount(), 6);
  EXPECT_EQ(wide.GetObjectAt(3), &a);

  TkxWideStringList back;
  back.AddObject(u"\u00FCber", &a);
  // Half a surrogate pair has no UTF-8 form, so it turns into the three bytes of U+FFFD on the way
  // out.
  back.Add(u"lone \xD800 surrogate");
  kx::TStringList out;
  out.Add("gone");
  out.Assign(&back);  // through the wide list's assign-to
  ASSERT_EQ(out.Count(), 2);
  // The literal is split because b and e are hex digits and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(out.Get(0), "\xC3\xBC" "ber");
  EXPECT_EQ(out.Get(1), "lone \xEF\xBF\xBD surrogate");
  EXPECT_EQ(out.GetObjectAt(0), &a);

  // A null source raises the conversion error and must not be taken as an empty list; the six
  // entries remain.
  EXPECT_THROW(wide.Assign(nullptr), kx::EConvertError);
  EXPECT_EQ(wide.GetCount(), 6);
}

TEST(WideStringList, StreamsItsStringsAsADefinedProperty) {
  kx::RegisterClasses<TListHolder>();
  auto holder = kx::CreateUnique<TListHolder>();
  holder->SetName("Holder");
  auto textOf = [](kx::TComponent* c) {
    kx::TStringStream s;
    kx::WriteComponentText(s, c);
    return s.DataString();
  };
  // An empty list writes nothing.
  EXPECT_EQ(textOf(holder.get()).find("strings"), std::string::npos);

  for (auto s : {u"one", u"Gr\u00FC\u00DFe", u"", u"\U0001F600"}) holder->GetItems()->AddObject(s, Obj(9));
  const std::string text = textOf(holder.get());
  EXPECT_NE(text.find("Items.strings = ("), std::string::npos) << text;

  auto copy = kx::CreateUnique<TListHolder>();
  copy->GetItems()->Add(u"replaced");
  int changes = 0;
  // Attached after the existing entry is added, so the single change counted below covers the
  // whole read: dropping the old line and adding four new ones.
  copy->GetItems()->OnChange = [&](kx::TObject*) { ++changes; };
  kx::TStringStream in(text);
  kx::ReadComponentText(in, copy.get());
  EXPECT_EQ(LinesOf(*copy->GetItems()), LinesOf(*holder->GetItems()));
  EXPECT_EQ(copy->GetItems()->GetObjectAt(0), nullptr);  // objects are not streamed
  EXPECT_EQ(changes, 1);

  // A list holding something other than strings fails and leaves the list as it was.
  auto bad = kx::CreateUnique<TListHolder>();
  bad->GetItems()->Add(u"kept");
  // The first element is a valid string and the second a number, so the failure comes midway. The
  // list must still hold "kept" and nothing of the partial input.
  kx::TStringStream badText("object Holder: TListHolder\r\n  Items.strings = (\r\n    'a'\r\n    12)\r\nend\r\n");
  EXPECT_THROW(kx::ReadComponentText(badText, bad.get()), kx::EReadError);
  EXPECT_EQ(LinesOf(*bad->GetItems()), (Lines{u"kept"}));
}

// ---- the file form

class WideStringFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name is part of the path, which keeps the tests of this fixture out of
    // each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("kx_wide_strings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(WideStringFiles, SavesByteOrderMarkLittleEndianAndCrLfAfterEveryLine) {
  TkxWideStringList list;
  for (auto s : {u"a", u"\u00E9\u20AC", u"", u"\U0001F600"}) list.Add(s);
  kx::TMemoryStream stream;
  list.SaveToStream(stream);
  // Units are written low byte first: U+20AC becomes AC 20, and U+1F600 is the pair D83D DE00,
  // written as 3D D8 00 DE. The empty line contributes only its CR LF.
  const std::vector<std::uint8_t> expected = {
      0xFF, 0xFE,                                            //
      'a',  0,    13,   0,    10, 0,                         //
      0xE9, 0x00, 0xAC, 0x20, 13, 0, 10, 0,                  //
      13,   0,    10,   0,                                   //
      0x3D, 0xD8, 0x00, 0xDE, 13, 0, 10, 0,
  };
  EXPECT_EQ(BytesOf(stream), expected);

  list.SaveToFile(Path("lines.txt"));
  kx::TMemoryStream onDisk;
  onDisk.LoadFromFile(Path("lines.txt"));
  EXPECT_EQ(BytesOf(onDisk), expected);

  TkxWideStringList back;
  back.LoadFromFile(Path("lines.txt"));
  EXPECT_EQ(LinesOf(back), LinesOf(list));

  // An empty list is just the mark.
  TkxWideStringList empty;
  kx::TMemoryStream e;
  empty.SaveToStream(e);
  EXPECT_EQ(BytesOf(e), (std::vector<std::uint8_t>{0xFF, 0xFE}));
}

TEST_F(WideStringFiles, LoadsBothByteOrdersFromTheStreamPosition) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    Lines lines;
  };
  const Case cases[] = {
      {{0xFF, 0xFE, 'a', 0, 13, 0, 10, 0, 'b', 0}, {u"a", u"b"}},
      {{0xFE, 0xFF, 0, 'a', 0, 13, 0, 10, 0, 'b'}, {u"a", u"b"}},  // big-endian mark: swapped
      {{0xFE, 0xFF, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}, {u"\u20AC\U0001F600"}},
      {{0xFF, 0xFE}, {}},
  };
  for (const auto& c : cases) {
    kx::TMemoryStream s;
    // The leading bytes are not a byte-order mark, so a load that rewound the stream instead of
    // starting at position 4 would fail.
    s.WriteBuffer("junk", 4);
    s.WriteBuffer(c.bytes.data(), c.bytes.size());
    s.SetPosition(4);
    TkxWideStringList list;
    list.Add(u"old");
    list.LoadFromStream(s);
    EXPECT_EQ(LinesOf(list), c.lines) << Show(LinesOf(list));
  }
}

TEST_F(WideStringFiles, TruncatedOrUnmarkedInputRaisesTheReadError) {
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},                         // empty
      {0xFF},                     // half a mark
      {'a', 0, 'b', 0},           // no byte-order mark
      {0xFF, 0xFE, 'a', 0, 'b'},  // half a code unit at the end
      {0xEF, 0xBB, 0xBF, 'a'},    // UTF-8 text
  };
  for (const auto& bytes : inputs) {
    kx::TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), bytes.size());
    // Writing leaves the position at the end; without this every input would look empty.
    s.SetPosition(0);
    TkxWideStringList list;
    list.Add(u"kept");
    int events = 0;
    list.OnChange = [&](kx::TObject*) { ++events; };
    EXPECT_THROW(list.LoadFromStream(s), kx::EReadError) << bytes.size() << " bytes";
    EXPECT_EQ(LinesOf(list), (Lines{u"kept"}));
    EXPECT_EQ(events, 0);
  }
  // The same through a file.
  {
    // The inner scope closes the file before it is loaded below. Three bytes make a valid mark
    // followed by half a code unit.
    kx::TFileStream f(Path("odd.txt"), kx::TFileMode::fmCreate);
    f.WriteBuffer("\xFF\xFE" "a", 3);
  }
  TkxWideStringList list;
  EXPECT_THROW(list.LoadFromFile(Path("odd.txt")), kx::EReadError);
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), kx::EFOpenError);
  // Saving does not create missing directories; it raises the create error.
  EXPECT_THROW(list.SaveToFile(Path("no/such/dir.txt")), kx::EFCreateError);
}

TEST_F(WideStringFiles, RandomBytesLoadOrRaiseTheReadError) {
  std::mt19937 rng(11);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::uint8_t> bytes(rng() % 40);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    // Even rounds get a mark if there is room for one: multiples of 4 the little-endian order, the
    // others the big-endian one. Without this, random bytes would almost never get past the mark
    // check.
    if (round % 2 == 0 && bytes.size() >= 2) {  // half of them with a mark in one order or the other
      bytes[0] = round % 4 == 0 ? 0xFF : 0xFE;
      bytes[1] = round % 4 == 0 ? 0xFE : 0xFF;
    }
    kx::TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), bytes.size());
    s.SetPosition(0);
    TkxWideStringList list;
    list.Add(u"kept");
    // Loading and the read error are the two accepted outcomes. Any other exception escapes and
    // fails the test.
    try {
      list.LoadFromStream(s);
      // Loaded: the lines hold no break characters and the text fits in what was read.
      for (const auto& line : LinesOf(list))
        for (char16_t c : line) ASSERT_TRUE(c != 0 && c != 10 && c != 13 && c != 0x2028) << round;
      // A loose bound against runaway output: two bytes form one unit, and even a unit that is a
      // break grows only to CR LF.
      ASSERT_LE(list.GetAllText().size(), bytes.size() * 2) << round;
    } catch (const kx::EReadError&) {
      ASSERT_EQ(LinesOf(list), (Lines{u"kept"})) << round;
    }
  }
}

}  // namespace
