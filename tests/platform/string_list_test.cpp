/*
 * Exercises the string list: its paired strings and objects, its index checks, its change events
 * and its splitting of text into lines. The tests compare whole contents through one helper, which
 * copies the list into a vector. Events are observed by handlers that count or log calls, so both
 * their number and their order around an edit are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kx_platform.h"

namespace {

std::vector<std::string> LinesOf(const kx::TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l.Get(i));
  return out;
}

TEST(StringList, EditsKeepStringsWithTheirObjects) {
  kx::TStringList list;
  int a = 0, b = 0;
  EXPECT_EQ(list.AddObject("alpha", &a), 0);
  EXPECT_EQ(list.Add("gamma"), 1);
  // Inserting at 1 moves "gamma" to 2 together with its null object.
  list.InsertObject(1, "beta", &b);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(list.GetObjectAt(1), &b);
  EXPECT_EQ(list.GetObjectAt(2), nullptr);
  list.Put(1, "BETA");
  EXPECT_EQ(list.GetObjectAt(1), &b);
  // The list holds "BETA" by now, so the search ignores case, yet it wants the whole string: "bet"
  // is not found.
  EXPECT_EQ(list.IndexOf("beta"), 1);
  EXPECT_EQ(list.IndexOf("bet"), -1);
  list.Delete(0);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"BETA", "gamma"}));

  kx::TStringList copy;
  copy.Add("old");
  copy.Assign(&list);
  EXPECT_EQ(LinesOf(copy), LinesOf(list));
  EXPECT_EQ(copy.GetObjectAt(0), &b);
  EXPECT_THROW(copy.Assign(nullptr), kx::EConvertError);
}

TEST(StringList, BadIndexesRaiseAndChangeNothing) {
  kx::TStringList list;
  list.Add("a");
  int events = 0;
  list.OnChange = [&](kx::TObject*) { ++events; };
  list.OnChanging = [&](kx::TObject*) { ++events; };
  // With one item, index 1 is already past the end. Insert is tried with 2 instead, because a
  // position equal to Count means the end of the list.
  const std::vector<std::function<void()>> ops = {
      [&] { list.Get(1); },          [&] { list.Get(-1); },           [&] { list.Put(1, "x"); },
      [&] { list.GetObjectAt(1); },  [&] { list.PutObjectAt(-1, nullptr); }, [&] { list.Delete(1); },
      [&] { list.Insert(2, "x"); },  [&] { list.Insert(-1, "x"); },
  };
  for (const auto& op : ops) {
    try {
      op();
      // Reached only when the operation returns normally; the handler below sees list errors
      // alone.
      ADD_FAILURE() << "no list error";
    } catch (const kx::EListError& e) {
      EXPECT_STREQ(e.what(), "List index error");
    }
  }
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a"}));
  EXPECT_EQ(events, 0);
}

TEST(StringList, UpdateBlocksFireOneEventPair) {
  kx::TStringList list;
  std::string log;
  // Each entry holds the count at that moment: "<" before the change and ">" after it.
  list.OnChanging = [&](kx::TObject* s) { log += "<" + std::to_string(static_cast<kx::TStringList*>(s)->Count()); };
  list.OnChange = [&](kx::TObject* s) { log += ">" + std::to_string(static_cast<kx::TStringList*>(s)->Count()); };
  list.Add("a");
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.EndUpdate();
  list.Clear();
  list.Clear();
  // The block logs "<1" before its first addition and ">3" at its end, with nothing for the
  // additions between. The second Clear finds an empty list and logs nothing.
  EXPECT_EQ(log, "<0>1<1>3<3>0");
}

TEST(StringList, SetTextBreaksAtLineFeedsAndDropsCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A line feed ends a line, so a trailing one adds no empty line, while two in a row do give one.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\n", {"one", "two"}},
      {"a\n\nb", {"a", "", "b"}},
      {"x\r", {"x"}},
  };
  for (const Case& c : cases) {
    kx::TStringList list;
    list.Add("old");
    list.SetText(c.text);
    // Asserted, not expected, since the loop below indexes both sequences by this count.
    ASSERT_EQ(list.Count(), int(c.lines.size())) << c.text;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Get(i), c.lines[i]) << c.text;
  }
}

}  // namespace
