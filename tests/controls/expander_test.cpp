// The expander: children land in its content, collapsing keeps the content's size (also through
// a stream), and its toggle button collapses and expands it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kx_controls_fixture.h"
#include "kx_streaming.h"

namespace kx::test {
namespace {

// The sizes expected below follow from a 25-pixel header: a height of 100 leaves 75 for the
// content and 130 leaves 105. A collapsed expander is 24 high, one less than the header's offset.
class ExpanderTest : public ControlsTest {
protected:
  // An expander sized the way a form sizes it, so that it arranges its content.
  TkxExpander* Expander(float W, float H) {
    auto* e = MakeRoot<TkxExpander>(50, 50);
    e->SetBounds(0, 0, W, H);
    return e;
  }
};

std::string TextOf(TkxObject* O) {
  TMemoryStream s;
  WriteObjectTree(O, s);
  return std::string(s.Bytes().begin(), s.Bytes().end());
}

TkxObject* ReadText(TComponent* Owner, const std::string& Text) {
  // Writing leaves the position at the end, hence the rewind before reading. The result can be
  // null or of another class, so callers cast and check it.
  TMemoryStream s;
  s.Write(Text.data(), Text.size());
  s.SetPosition(0);
  return ReadObjectTree(Owner, s);
}

TEST_F(ExpanderTest, ChildrenLandInTheContentButStylePartsAndItsOwnDoNot) {
  auto* e = Expander(150, 100);
  auto* child = Make<TkxRectangle>(e);
  EXPECT_EQ(child->Parent(), e->Content());
  auto* styled = Make<TkxRectangle>();
  // The resource name is set before the parent, so it is already there when the expander decides
  // where the object goes.
  styled->SetResourceName("background");
  styled->SetParent(e);
  EXPECT_EQ(styled->Parent(), e);
  EXPECT_EQ(e->Button()->Parent(), e);
  EXPECT_EQ(e->Content()->Parent(), e);
  // The content fills the expander below its 25-pixel header.
  EXPECT_EQ(e->Content()->Position()->Y(), 25);
  EXPECT_EQ(e->Content()->Width(), 150);
  EXPECT_EQ(e->Content()->Height(), 75);
}

TEST_F(ExpanderTest, CollapsingKeepsTheContentSizeThroughAnyNumberOfToggles) {
  auto* e = Expander(150, 100);
  const float content = e->Content()->Height();
  // Three rounds reveal drift: a content size worked out from the collapsed height would be off
  // after the first toggle, and an error of one pixel would add up.
  for (int i = 0; i < 3; ++i) {
    e->SetIsExpanded(false);
    EXPECT_EQ(e->Height(), 24);
    EXPECT_FALSE(e->Content()->Visible());
    EXPECT_EQ(e->Content()->Height(), content);
    e->SetIsExpanded(true);
    EXPECT_TRUE(e->Content()->Visible());
    EXPECT_EQ(e->Height(), 100) << "round " << i;
    EXPECT_EQ(e->Content()->Height(), content) << "round " << i;
  }
}

TEST_F(ExpanderTest, ItsButtonTogglesIt) {
  auto* e = Expander(150, 100);
  e->Button()->Click();
  EXPECT_FALSE(e->IsExpanded());
  EXPECT_EQ(e->Height(), 24);
  e->Button()->Click();
  EXPECT_TRUE(e->IsExpanded());
  EXPECT_EQ(e->Height(), 100);
}

TEST_F(ExpanderTest, ContentSizeAndChildrenSurviveASaveAndLoadWhileCollapsed) {
  auto* e = Expander(150, 130);
  e->SetText(u"Options");
  auto* child = Make<TkxEllipse>(e);
  child->SetBounds(5, 5, 20, 20);
  e->SetIsExpanded(false);
  const std::string text = TextOf(e);
  // 130 less the header of 25 is 105. The collapsed height of 24 says nothing about that size, so
  // it has to be stored by itself.
  EXPECT_NE(text.find("ContentSize = '105'"), std::string::npos) << text;

  auto* read = dynamic_cast<TkxExpander*>(ReadText(scene, text));
  ASSERT_NE(read, nullptr);
  scene->AddObject(read);
  EXPECT_FALSE(read->IsExpanded());
  EXPECT_EQ(read->Height(), 24);
  EXPECT_EQ(read->Content()->Height(), 105);
  // A single child shows that the ellipse returned to the content and that loading added nothing
  // beside it.
  ASSERT_EQ(read->Content()->ChildCount(), 1);
  EXPECT_EQ(read->Content()->ChildAt(0)->ClassName(), "TkxEllipse");
  read->SetIsExpanded(true);
  EXPECT_EQ(read->Height(), 130);
  EXPECT_EQ(read->Content()->Height(), 105);
}

TEST_F(ExpanderTest, AContentSizeThatIsNoSizeIsNotTaken) {
  auto* e = Expander(150, 100);
  e->SetIsExpanded(false);
  const std::string good = TextOf(e);
  // In turn: not a number, negative, beyond the range of a float (about 3.4e38), and a NaN, which
  // would fail every ordinary comparison.
  for (const char* bad : {"'abc'", "'-5'", "'1e40'", "'nan'"}) {
    std::string text = good;
    const std::size_t at = text.find("ContentSize = '75'");
    ASSERT_NE(at, std::string::npos) << text;
    // "ContentSize = " is 14 characters long, and the quoted '75' after it is the 4 being
    // replaced.
    text.replace(at + 14, 4, bad);
    TkxObject* read = ReadText(scene, text);
    // The load may also yield nothing. Only an expander that does come back must have a finite
    // content height of zero or more.
    if (auto* r = dynamic_cast<TkxExpander*>(read)) {
      const float h = r->Content()->Height();
      EXPECT_TRUE(std::isfinite(h) && h >= 0) << bad << " gave " << h;
    }
    if (read) read->Free();
  }
}

}  // namespace
}  // namespace kx::test
