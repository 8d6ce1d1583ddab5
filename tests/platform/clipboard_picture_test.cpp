// The clipboard's picture, put there by another program: its pixels premultiplied as the
// bitmaps hold them, and the offers that are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kx_clipboard.h"
#include "kx_clipboard_owner.h"
#include "kx_display_lock.h"
#include "kx_gtk_test.h"
#include "kx_temp_folder.h"

namespace kx::test {
namespace {

class ClipboardPictureTest : public kx_test::GtkTest {
protected:
  kx_test::DisplayLock lock{"clipboard"};
  TempFolder folder;
};

std::uint32_t Premultiplied(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A) {
  auto pre = [A](unsigned C) { return (C * A + 127) / 255; };
  return (std::uint32_t(A) << 24) | (pre(R) << 16) | (pre(G) << 8) | pre(B);
}

TEST_F(ClipboardPictureTest, AnotherProgramsPngArrivesPremultiplied) {
  // 3 x 2: opaque, translucent and fully transparent pixels, and rows that differ.
  const std::vector<std::uint8_t> rgba = {
      255, 0,   0,   255, /**/ 10,  200, 30, 128, /**/ 90, 90, 90, 0,
      0,   0,   255, 255, /**/ 255, 255, 255, 1,  /**/ 77, 133, 201, 254,
  };
  const std::string file = folder.File("picture.png");
  ASSERT_TRUE(WriteRgbaPng(file, 3, 2, rgba));
  TClipboardOwner owner(KX_CLIPBOARD_SOURCE, "image/png", file);
  ASSERT_TRUE(owner.Ready());

  EXPECT_TRUE(ClipboardHasPicture());
  TClipboardPicture picture;
  ASSERT_TRUE(GetClipboardPicture(picture));
  ASSERT_EQ(picture.Width, 3);
  ASSERT_EQ(picture.Height, 2);
  ASSERT_EQ(picture.Pixels.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(picture.Pixels[i], Premultiplied(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]))
        << "pixel " << i;
}

// A PNG whose header claims Width x Height, with no image data after it.
std::string PngHeaderOnly(std::uint32_t Width, std::uint32_t Height) {
  auto be32 = [](std::string& S, std::uint32_t V) {
    for (int shift = 24; shift >= 0; shift -= 8) S += char((V >> shift) & 0xFF);
  };
  std::string chunk = "IHDR";
  be32(chunk, Width);
  be32(chunk, Height);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  be32(png, 13);
  png += chunk;
  be32(png, crc ^ 0xFFFFFFFFu);
  return png;
}

TEST_F(ClipboardPictureTest, RefusedOffersLeaveThePictureAsItWas) {
  folder.Write("huge.png", PngHeaderOnly(20000, 20000));  // 400 million pixels
  folder.Write("broken.png", "\x89PNG\r\n\x1a\n not a picture");
  ASSERT_TRUE(WriteRgbaPng(folder.File("small.png"), 1, 1, {1, 2, 3, 255}));
  const struct {
    const char* Mime;
    const char* File;
    bool Offered;
  } cases[] = {
      {"image/png", "huge.png", true},
      {"image/png", "broken.png", true},
      {"image/bmp", "small.png", false},  // a form that is not read from the clipboard
      {"text/plain", "small.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Mime) + " " + c.File);
    TClipboardOwner owner(KX_CLIPBOARD_SOURCE, c.Mime, folder.File(c.File));
    ASSERT_TRUE(owner.Ready());
    EXPECT_EQ(ClipboardHasPicture(), c.Offered);
    TClipboardPicture picture;
    picture.Width = 7;
    EXPECT_FALSE(GetClipboardPicture(picture));
    EXPECT_EQ(picture.Width, 7);
    EXPECT_TRUE(picture.Pixels.empty());
  }
}

TEST_F(ClipboardPictureTest, ThePixelBoundIsCheckedBeforeDecoding) {
  ASSERT_TRUE(WriteRgbaPng(folder.File("4x4.png"), 4, 4, std::vector<std::uint8_t>(64, 200)));
  const std::string png = folder.Read("4x4.png");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
  TClipboardPicture picture;
  EXPECT_FALSE(DecodeClipboardPicture("image/png", bytes, png.size(), picture, 15));
  EXPECT_EQ(picture.Width, 0);
  ASSERT_TRUE(DecodeClipboardPicture("image/png", bytes, png.size(), picture, 16));
  EXPECT_EQ(picture.Width, 4);
  EXPECT_EQ(picture.Pixels.size(), 16u);
  // Only the picture types it takes: the same bytes offered as another type are refused.
  TClipboardPicture other;
  EXPECT_FALSE(DecodeClipboardPicture("image/bmp", bytes, png.size(), other));
  EXPECT_FALSE(DecodeClipboardPicture("image/png", bytes, 0, other));
}

}  // namespace
}  // namespace kx::test
