// The clipboard's picture, put there by another program: its bytes as offered, and the offers
// that are not taken.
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

TEST_F(ClipboardPictureTest, OffersAreTakenAsBytesOnlyAsPngOrJpeg) {
  // The bytes are handed over undecoded, whatever they hold: the codec tells them apart.
  folder.Write("offer.bin", std::string("\x89PNG\r\n\x1a\n and then anything", 26));
  const struct {
    const char* Mime;
    bool Taken;
  } cases[] = {
      {"image/png", true},
      {"image/jpeg", true},
      {"image/bmp", false},  // a form that is not read from the clipboard
      {"text/plain", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mime);
    TClipboardOwner owner(KX_CLIPBOARD_SOURCE, c.Mime, folder.File("offer.bin"));
    ASSERT_TRUE(owner.Ready());
    EXPECT_EQ(ClipboardHasPicture(), c.Taken);
    std::vector<std::uint8_t> bytes = {7};
    EXPECT_EQ(GetClipboardPictureBytes(bytes), c.Taken);
    const std::string got(bytes.begin(), bytes.end());
    EXPECT_EQ(got, c.Taken ? folder.Read("offer.bin") : std::string("\x07")) << "unchanged when not taken";
  }
}

}  // namespace
}  // namespace kx::test
