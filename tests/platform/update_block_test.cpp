// The update block ends its update however the scope is left; an exception from the body goes
// on even when the update's end throws too.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kx_string_list.h"
#include "kx_update_block.h"

namespace kx::test {
namespace {

struct TCountingUpdate {
  int Begins = 0;
  int Ends = 0;
  bool EndThrows = false;
  void BeginUpdate() { ++Begins; }
  void EndUpdate() {
    ++Ends;
    if (EndThrows) throw std::runtime_error("end");
  }
};

TEST(UpdateBlock, EndsTheUpdateHoweverTheScopeIsLeft) {
  struct Case {
    const char* what;
    bool bodyThrows;
    bool endThrows;
    const char* caught;  // the message that reaches the caller, or null
  };
  const Case cases[] = {
      {"plain scope", false, false, nullptr},
      {"the body throws", true, false, "body"},
      {"the end throws", false, true, "end"},
      {"both throw: the body's exception goes on", true, true, "body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCountingUpdate target;
    target.EndThrows = c.endThrows;
    std::string caught;
    try {
      TkxUpdateBlock update(target);
      EXPECT_EQ(target.Begins, 1);
      if (c.bodyThrows) throw std::runtime_error("body");
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(target.Ends, 1);
    EXPECT_EQ(caught, c.caught ? c.caught : "");
  }
}

TEST(UpdateBlock, AHandlerThatThrowsAtTheEndOfAStringListUpdateReachesTheCaller) {
  TStringList source;
  source.SetText("a\nb");
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) {
    ++changes;
    throw std::runtime_error("refused");
  };
  EXPECT_THROW(list.Assign(&source), std::runtime_error);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.Count(), 2);
  // The list is out of its update: the next change is reported at once.
  EXPECT_THROW(list.Add("c"), std::runtime_error);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kx::test
