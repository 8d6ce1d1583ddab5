/*
 * Compares the canvas's text measuring, drawing and outlining with independent references.
 * PangoExtents() lays out the same text directly with Pango and gives the expected sizes, while
 * Ink() scans the bitmap for the pixels that drawing touched. The fixture owns a 200 x 100 bitmap
 * and draws through its canvas with a black fill. Font settings stay on that canvas for the length
 * of a test, so their order matters when several sizes are tried, and the bitmap has to be cleared
 * before ink is measured again.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "kx_canvas_cairo.h"

namespace {

using kx::TkxRect;
using kx::TkxTextAlign;

// pango's own logical size of a text laid out as the canvas describes: the family and
// Round(0.75 x size) points, weight and style, 5000 pixels wide unless a wrap width is given.
PangoRectangle PangoExtents(const std::string& Description, const std::string& Utf8, int WrapWidth = -1) {
  // One pixel is enough, since the surface only provides a Cairo context for the layout and
  // nothing is drawn.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_from_string(Description.c_str());
  pango_layout_set_font_description(layout, d);
  // The layout keeps its own copy of the description, so this one can be freed at once.
  pango_font_description_free(d);
  // Pango takes widths in units of PANGO_SCALE to the pixel. A negative WrapWidth selects the wide
  // default, while 40 becomes 40 * PANGO_SCALE.
  pango_layout_set_width(layout, WrapWidth >= 0 ? WrapWidth * PANGO_SCALE : 5000 * PANGO_SCALE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout, Utf8.c_str(), -1);
  PangoRectangle logical;
  // The ink rectangle is not wanted, so null is passed for it. The logical one comes back rounded
  // to whole pixels.
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return logical;
}

class Text : public ::testing::Test {
protected:
  void SetUp() override {
    kx::InitializeCanvasCairo();
    // The canvas belongs to the bitmap, so canvas_ is valid as long as bitmap_ and is not deleted
    // here.
    canvas_ = bitmap_.Canvas();
    canvas_->Fill().SetSolidColor(0xFF000000u);
  }
  // R goes in as the available rectangle and comes back as the measured one. The default starts at
  // (10, 20) rather than the origin, so a result that lost its offset would show.
  TkxRect Measure(const std::u16string& T, bool Wrap = false, TkxRect R = {10, 20, 10000, 40}) {
    canvas_->MeasureText(R, R, T, Wrap, TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignNear);
    return R;
  }
  // The box of the pixels that text drawing touched.
  TkxRect Ink() const {
    // Starts inside out, so a bitmap without ink returns Left greater than Right. Callers can test
    // for that before using the box.
    TkxRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < bitmap_.Height(); ++y)
      for (int x = 0; x < bitmap_.Width(); ++x)
        if (bitmap_.Pixel(x, y) != 0) {
          r.Left = std::min(r.Left, float(x));
          r.Top = std::min(r.Top, float(y));
          // Right and Bottom are exclusive: a single pixel at x = 5 gives 5 to 6.
          r.Right = std::max(r.Right, float(x + 1));
          r.Bottom = std::max(r.Bottom, float(y + 1));
        }
    return r;
  }

  kx::TkxBitmap bitmap_{200, 100, 1};
  kx::TkxCanvas* canvas_ = nullptr;
};

TEST_F(Text, MeasuresWhatPangoMeasures) {
  struct MeasureCase {
    float Size;
    kx::TkxFontStyle Style;
    const char* Pango;  // the description pango is asked for
  };
  // Sizes are scaled by 0.75 and rounded with ties to even: 11 gives 8.25 and so 8, 10 gives 7.5
  // and also 8, and 30 gives 22.5 and so 22. Underline does not change the extents, so its
  // description names only the family and size.
  const MeasureCase cases[] = {
      {11, kx::TkxFontStyle::kxFontRegular, "Tahoma 8"},
      {10, kx::TkxFontStyle::kxFontRegular, "Tahoma 8"},
      {14, kx::TkxFontStyle::kxFontRegular, "Tahoma 10"},  // Round(10.5) is 10
      {30, kx::TkxFontStyle::kxFontBold, "Tahoma Bold 22"},
      {30, kx::TkxFontStyle::kxFontItalic, "Tahoma Italic 22"},
      {30, kx::TkxFontStyle::kxFontBoldItalic, "Tahoma Bold Italic 22"},
      {30, kx::TkxFontStyle::kxFontUnderline, "Tahoma 22"},
  };
  for (const auto& c : cases) {
    canvas_->Font().SetSize(c.Size);
    canvas_->Font().SetStyle(c.Style);
    const PangoRectangle p = PangoExtents(c.Pango, "Hello, world");
    const TkxRect r = Measure(u"Hello, world");
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Top, 20);
    // The measured box keeps the origin of the input rectangle, hence the 10 and the 20 added to
    // Pango's sizes.
    EXPECT_EQ(r.Right, 10 + float(p.width)) << c.Pango;
    EXPECT_EQ(r.Bottom, 20 + float(p.height)) << c.Pango;
    EXPECT_EQ(canvas_->TextWidthOf(u"Hello, world"), float(p.width)) << c.Pango;
  }
  // The loop leaves size 30 and underline on the canvas. Both are set back so that the size is 8
  // points again for the comparison with Serif 8.
  canvas_->Font().SetStyle(kx::TkxFontStyle::kxFontRegular);
  canvas_->Font().SetSize(11);
  // Another family is asked for by name.
  canvas_->Font().SetFamily("Serif");
  EXPECT_EQ(canvas_->TextWidthOf(u"Hello"), float(PangoExtents("Serif 8", "Hello").width));
}

TEST_F(Text, EmptyTextAndWrapping) {
  // Without wrapping, empty text collapses the width to zero but leaves the height of the
  // rectangle. With wrapping, the next line shows the rectangle coming back unchanged.
  EXPECT_EQ(Measure(u"", false, {0, 0, 10000, 10000}), (TkxRect{0, 0, 0, 10000}));
  EXPECT_EQ(Measure(u"", true, {0, 0, 50, 60}), (TkxRect{0, 0, 50, 60}));
  EXPECT_EQ(canvas_->TextWidthOf(u""), 0);
  // The same rule seen through the helper: the 10000 is the height of a measuring box, not of a
  // line.
  EXPECT_EQ(canvas_->TextHeightOf(u""), 10000);
  const std::u16string words = u"one two three four five six seven";
  const PangoRectangle wrapped = PangoExtents("Tahoma 8", "one two three four five six seven", 40);
  const TkxRect r = Measure(words, true, {0, 0, 40, 500});
  EXPECT_EQ(r.Bottom, float(wrapped.height));
  // Wrapped at 40 pixels the words must take more than two lines' height, which rules out a wrap
  // width that was ignored.
  EXPECT_GT(r.Bottom, canvas_->TextHeightOf(words) * 2);
  EXPECT_LE(r.Right, 40);
  // UTF-16 beyond the basic plane, and a lone surrogate, still measure.
  EXPECT_GT(canvas_->TextWidthOf(u"a\U0001F600b"), 0);
  // The lone surrogate is appended as a char16_t because a string literal cannot spell one as a
  // universal character name.
  EXPECT_GT(canvas_->TextWidthOf(std::u16string(u"a") + char16_t(0xD800) + u"b"), 0);
}

TEST_F(Text, FillTextAlignsInsideItsRect) {
  canvas_->Font().SetSize(20);
  const TkxRect box{20, 10, 180, 90};
  struct AlignCase {
    TkxTextAlign H, V;
  };
  const AlignCase cases[] = {
      {TkxTextAlign::kxTextAlignNear, TkxTextAlign::kxTextAlignNear},
      {TkxTextAlign::kxTextAlignCenter, TkxTextAlign::kxTextAlignCenter},
      {TkxTextAlign::kxTextAlignFar, TkxTextAlign::kxTextAlignFar},
  };
  // Measured after the font size is set and before drawing. The expected boxes below are computed
  // from these two numbers.
  const float width = canvas_->TextWidthOf(u"Ab");
  const float height = canvas_->TextHeightOf(u"Ab");
  for (const auto& c : cases) {
    // Ink from the previous alignment would otherwise widen the box found for this one.
    bitmap_.Clear(0);
    canvas_->FillText(box, box, u"Ab", false, 1, c.H, c.V);
    const TkxRect ink = Ink();
    // Fails when nothing was drawn, in which case the inside-out box would make the checks below
    // meaningless.
    ASSERT_LT(ink.Left, ink.Right) << int(c.H);
    // The ink lies inside the logical box the alignment puts the text in.
    const float left = c.H == TkxTextAlign::kxTextAlignNear ? box.Left
                       : c.H == TkxTextAlign::kxTextAlignFar ? box.Right - width
                                                              : box.Left + (kx::WidthOf(box) - width) / 2;
    const float top = c.V == TkxTextAlign::kxTextAlignNear ? box.Top
                      : c.V == TkxTextAlign::kxTextAlignFar ? box.Bottom - height
                                                             : box.Top + (kx::HeightOf(box) - height) / 2;
    // One pixel of slack on each side allows for antialiased edges.
    EXPECT_GE(ink.Left, left - 1) << int(c.H);
    EXPECT_LE(ink.Right, left + width + 1) << int(c.H);
    EXPECT_GE(ink.Top, top - 1) << int(c.V);
    EXPECT_LE(ink.Bottom, top + height + 1) << int(c.V);
  }
  // Clipped to its rect, drawn with the fill brush and opacity.
  bitmap_.Clear(0);
  canvas_->Fill().SetSolidColor(0xFFFF0000u);
  // Ten wide letters at size 20 do not fit in 30 pixels, so the right limit holds only if drawing
  // is clipped.
  canvas_->FillText({0, 0, 30, 12}, {0, 0, 30, 12}, u"WWWWWWWWWW", false, 0.5f, TkxTextAlign::kxTextAlignNear,
                    TkxTextAlign::kxTextAlignNear);
  const TkxRect ink = Ink();
  EXPECT_LE(ink.Right, 30);
  EXPECT_LE(ink.Bottom, 12);
  int maxAlpha = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) maxAlpha = std::max(maxAlpha, int(bitmap_.Pixel(x, y) >> 24));
  // Half of 255 is 127.5. The largest alpha is used because pixels at glyph edges are only partly
  // covered and stay below it.
  EXPECT_NEAR(maxAlpha, 127, 2);
}

TEST_F(Text, OutlineFollowsTheGlyphs) {
  kx::TkxPathData path;
  // Gives the path one point, so that the next call can be seen to leave it alone when there is no
  // text to outline.
  path.MoveTo({1, 1});
  EXPECT_FALSE(canvas_->TextOutline(path, {0, 0, 100, 50}, u"", false));
  EXPECT_EQ(path.Count(), 1u);
  canvas_->Font().SetSize(40);
  ASSERT_TRUE(canvas_->TextOutline(path, {0, 0, 100, 50}, u"I", true, TkxTextAlign::kxTextAlignNear,
                                   TkxTextAlign::kxTextAlignNear));
  ASSERT_FALSE(path.IsEmpty());
  EXPECT_EQ(path[0].Kind, kx::TkxPathPointKind::kxPathPointMoveTo);
  const TkxRect b = path.GetBounds();
  EXPECT_GE(b.Left, 0);
  EXPECT_GT(b.Bottom - b.Top, 15);
  // Filled where it was outlined, the glyph covers the ink of drawn text.
  canvas_->FillText({0, 0, 100, 50}, {0, 0, 100, 50}, u"I", true, 1, TkxTextAlign::kxTextAlignNear,
                    TkxTextAlign::kxTextAlignNear);
  const TkxRect ink = Ink();
  // The ink box lies on whole pixels while the outline has fractional coordinates, hence the
  // tolerance of 1.5.
  EXPECT_NEAR(ink.Left, b.Left, 1.5f);
  EXPECT_NEAR(ink.Right, b.Right, 1.5f);
  EXPECT_NEAR(ink.Top, b.Top, 1.5f);
  EXPECT_NEAR(ink.Bottom, b.Bottom, 1.5f);
}

}  // namespace
