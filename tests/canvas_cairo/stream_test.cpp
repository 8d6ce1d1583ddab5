/*
 * Writes a small component holding a path, a font, a position and a brush to the text form, reads
 * that text into a second component and compares the two. Text() and Read() wrap the streaming
 * calls in a string stream, so a test can look for property lines in the result or feed in text
 * made by hand. The fixture initializes the Cairo canvas before a component is created. The cases
 * cover values left as constructed, a full round trip, a bitmap carried as PNG, and payloads that
 * do not decode.
 */
#include <gtest/gtest.h>

#include <string>

#include "kx_canvas_cairo.h"
#include "kx_component_stream.h"
#include "kx_platform.h"
#include "kx_scene.h"

namespace {

// A component holding one of each streamed value, as the scene objects will.
class TTestValues : public kx::TComponent {
  KX_CLASS(TTestValues, kx::TComponent)
  TTestValues() = default;
  kx::TkxPathData* GetPath() const { return path_.get(); }
  // The setters copy into the object the component already owns, so the caller keeps its argument
  // and pointers from the getters stay valid.
  void SetPath(const kx::TkxPathData* V) { path_->Assign(V); }
  kx::TkxFont* GetFont() const { return font_.get(); }
  void SetFont(const kx::TkxFont* V) { font_->Assign(V); }
  kx::TkxPosition* GetPosition() const { return position_.get(); }
  void SetPosition(const kx::TkxPosition* V) { position_->Assign(V); }
  kx::TkxBrush* GetFill() const { return fill_.get(); }
  void SetFill(const kx::TkxBrush* V) { fill_->Assign(V); }

private:
  std::unique_ptr<kx::TkxPathData> path_ = std::make_unique<kx::TkxPathData>();
  std::unique_ptr<kx::TkxFont> font_ = std::make_unique<kx::TkxFont>();
  // The point and the fill colour given here are the starting values. A component left as
  // constructed writes neither, which the first test relies on.
  std::unique_ptr<kx::TkxPosition> position_ = std::make_unique<kx::TkxPosition>(kx::TkxPoint{1, 1});
  std::unique_ptr<kx::TkxBrush> fill_ = std::make_unique<kx::TkxBrush>(kx::TkxBrushStyle::kxBrushSolid, 0xFFFFFFFFu);
};

// The getters hand out the live sub-object, and its properties appear in the text under dotted
// names such as Font.Family or Fill.Gradient.StopPosition.Point.
KX_IMPLEMENT_CLASS(TTestValues) {
  b.Property("Path", &TTestValues::GetPath, &TTestValues::SetPath);
  b.Property("Font", &TTestValues::GetFont, &TTestValues::SetFont);
  b.Property("Position", &TTestValues::GetPosition, &TTestValues::SetPosition);
  b.Property("Fill", &TTestValues::GetFill, &TTestValues::SetFill);
}

std::string Text(kx::TComponent* C) {
  kx::TStringStream s;
  kx::WriteComponentText(s, C, true);
  return s.DataString();
}

// Reads into an existing Root, so properties the text does not mention are left at whatever Root
// already holds.
void Read(const std::string& Text, kx::TComponent* Root) {
  kx::TStringStream s(Text);
  kx::ReadComponentText(s, Root);
}

class Streaming : public ::testing::Test {
protected:
  // Runs before each test, so the initialization has to bear repeated calls in one process.
  void SetUp() override { kx::InitializeCanvasCairo(); }
};

TEST_F(Streaming, ValuesAtConstructionStoreNothingButTheFontStyle) {
  auto v = kx::CreateUnique<TTestValues>();
  // An exact comparison: one more stored default, or a missing line end, fails here.
  EXPECT_EQ(Text(v.get()), "object TTestValues\r\n  Font.Style = kxFontRegular\r\nend\r\n");
}

TEST_F(Streaming, PathFontPositionAndBrushRoundTrip) {
  auto v = kx::CreateUnique<TTestValues>();
  v->GetPath()->SetData("M 1,2 L 3,4 C 5,6 7,8 9,10 Z");
  v->GetFont()->SetFamily("Sans");
  v->GetFont()->SetSize(14);
  v->GetPosition()->SetPoint({2.5f, -3});
  v->GetFill()->SetStyle(kx::TkxBrushStyle::kxBrushGradient);
  // Changes the second stop only, through the live gradient, to show that nested items are
  // streamed too.
  v->GetFill()->Gradient()->Points()->GetItem(1)->Color = 0xFF00FF00u;
  v->GetFill()->Gradient()->StopPosition()->SetPoint({1, 0});
  const std::string text = Text(v.get());
  EXPECT_NE(text.find("Path.Path = {"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Family = 'Sans'"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Size = 14"), std::string::npos) << text;
  // A fractional coordinate is written with three decimals and a whole one with none, so 2.5 and
  // -3 give (2.500,-3).
  EXPECT_NE(text.find("Position.Point = '(2.500,-3)'"), std::string::npos) << text;
  EXPECT_NE(text.find("Fill.Style = kxBrushGradient"), std::string::npos) << text;
  EXPECT_NE(text.find("Color = '#FF00FF00'"), std::string::npos) << text;
  EXPECT_NE(text.find("Fill.Gradient.StopPosition.Point = '(1,0)'"), std::string::npos) << text;
  EXPECT_EQ(text.find("StartPosition"), std::string::npos) << "at its default point";
  EXPECT_EQ(text.find("Fill.Color"), std::string::npos) << text;
  EXPECT_EQ(text.find("RadialTransform"), std::string::npos) << text;

  auto back = kx::CreateUnique<TTestValues>();
  Read(text, back.get());
  EXPECT_EQ(back->GetPath()->Points(), v->GetPath()->Points());
  EXPECT_EQ(back->GetFont()->Family(), "Sans");
  EXPECT_EQ(back->GetFont()->Size(), 14);
  EXPECT_EQ(back->GetPosition()->GetPoint(), (kx::TkxPoint{2.5f, -3}));
  EXPECT_EQ(back->GetFill()->Style(), kx::TkxBrushStyle::kxBrushGradient);
  // A new gradient already has an item 1, so appending the read stops instead of replacing them
  // would give more than two.
  EXPECT_EQ(back->GetFill()->Gradient()->Points()->Count(), 2);
  EXPECT_EQ(back->GetFill()->Gradient()->Points()->GetItem(1)->Color, 0xFF00FF00u);
  EXPECT_EQ(back->GetFill()->Gradient()->StopPosition()->GetPoint(), (kx::TkxPoint{1, 0}));
  // Writing the copy again must give the same text, which also covers properties not compared one
  // by one above.
  EXPECT_EQ(Text(back.get()), text);
}

TEST_F(Streaming, BitmapBrushCarriesItsWordsAsPNG) {
  auto v = kx::CreateUnique<TTestValues>();
  auto& bmp = *v->GetFill()->Bitmap()->Bitmap();
  // The size comes first because it decides how many words Bits() can take: 3 x 2 makes the six
  // copied below.
  bmp.SetSize(3, 2);
  // The words are premultiplied: no channel exceeds its alpha. PNG keeps straight alpha, so
  // 0x40200000 has to be converted on the way out and come back exactly, as must the nearly
  // transparent 0x01010101.
  const kx::TkxColor words[6] = {0x80808080u, 0, 0xFF102030u, 0x40200000u, 0xFFFFFFFFu, 0x01010101u};
  std::copy(words, words + 6, bmp.Bits());
  v->GetFill()->SetStyle(kx::TkxBrushStyle::kxBrushBitmap);
  v->GetFill()->Bitmap()->SetWrapMode(kx::TkxWrapMode::kxWrapTileStretch);
  const std::string text = Text(v.get());
  EXPECT_NE(text.find("Fill.Bitmap.Bitmap.PNG = {"), std::string::npos) << text;
  EXPECT_NE(text.find("89504E47"), std::string::npos) << "a PNG file";
  auto back = kx::CreateUnique<TTestValues>();
  Read(text, back.get());
  const auto& got = *back->GetFill()->Bitmap()->Bitmap();
  // The size is asserted, not just expected, because the loop below indexes six words.
  ASSERT_EQ(got.Width(), 3);
  ASSERT_EQ(got.Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got.Bits()[i], words[i]) << i;
  EXPECT_EQ(back->GetFill()->Bitmap()->WrapMode(), kx::TkxWrapMode::kxWrapTileStretch);
}

TEST_F(Streaming, BadPathPayloadFailsTheRead) {
  auto v = kx::CreateUnique<TTestValues>();
  // A count of 5 with the bytes of one record.
  const std::string text =
      "object TTestValues\r\n  Path.Path = {\r\n    05000000000000803F00000040}\r\nend\r\n";
  // The count promises more records than the payload holds, so the read throws and the path stays
  // empty instead of keeping a partial result.
  EXPECT_THROW(Read(text, v.get()), kx::Exception);
  EXPECT_TRUE(v->GetPath()->IsEmpty());
  // A picture payload that does not decode leaves the bitmap as it was.
  const std::string picture =
      "object TTestValues\r\n  Fill.Style = kxBrushBitmap\r\n  Fill.Bitmap.Bitmap.PNG = {\r\n    0102030405}\r\nend\r\n";
  // Unlike the path, a bad picture must not throw. The width of 1 is that of the bitmap in a newly
  // made brush.
  Read(picture, v.get());
  EXPECT_EQ(v->GetFill()->Bitmap()->Bitmap()->Width(), 1);
}

}  // namespace
