/*
 * Exercises the platform layer's memory, string and file streams, then its conversions between
 * numbers and text. Each stream has one position shared by reading and writing, so a test that
 * writes and then reads the same stream has to set the position back first. The conversion tests
 * feed fixed texts and values through the functions and compare exact results. Process-wide state
 * is touched in two places, the numeric locale and a temporary directory, and both tests undo that
 * at their end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "kx_platform.h"

namespace {

TEST(MemoryStream, WritesReadsAndSeeks) {
  kx::TMemoryStream s;
  s.WriteValue<std::int32_t>(0x01020304);
  s.WriteBuffer("abc", 3);
  // Four bytes of the integer plus three characters; no length prefix or terminator is stored.
  EXPECT_EQ(s.GetSize(), 7);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadValue<std::int32_t>(), 0x01020304);
  char buf[4] = {};
  // Only three bytes remain, so Read returns a short count. The fourth byte of buf stays zero and
  // terminates the string compared below.
  EXPECT_EQ(s.Read(buf, 4), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(s.Read(buf, 1), 0u);
  s.SetPosition(0);
  char big[16];
  // ReadBuffer is all or nothing: 16 bytes are wanted and 7 exist, so it throws where Read would
  // return 7.
  EXPECT_THROW(s.ReadBuffer(big, sizeof big), kx::EReadError);
}

TEST(MemoryStream, CopyFromZeroCopiesWholeSource) {
  kx::TStringStream src("hello");
  // A position of 3 would leave two characters to copy; the expected 5 shows that a count of 0
  // rewinds the source.
  src.SetPosition(3);
  kx::TStringStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 0), 5);
  EXPECT_EQ(dst.DataString(), "hello");
}

TEST(FileStream, RoundTripAndErrors) {
  const auto dir = std::filesystem::temp_directory_path() / "kx_streams_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "f.bin").string();
  {
    // The inner block ends the stream's life, so the file is closed before it is loaded.
    kx::TFileStream f(path, kx::TFileMode::fmCreate);
    f.WriteBuffer("xyz", 3);
  }
  kx::TMemoryStream m;
  m.LoadFromFile(path);
  EXPECT_EQ(m.GetSize(), 3);
  EXPECT_THROW(kx::TFileStream((dir / "missing").string(), kx::TFileMode::fmOpenRead), kx::EFOpenError);
  EXPECT_THROW(kx::TFileStream(dir.string(), kx::TFileMode::fmOpenRead), kx::EFOpenError);
  // Creating a file does not create its missing parent directory.
  EXPECT_THROW(kx::TFileStream((dir / "no" / "f").string(), kx::TFileMode::fmCreate), kx::EFCreateError);
  std::filesystem::remove_all(dir);
}

struct IntCase {
  const char* text;
  bool ok;
  std::int64_t value;
};

TEST(NumberText, Integers) {
  // "$" and "0x" both mark hexadecimal, and "$FFFFFFFF" is 4294967295, not -1. The twenty-digit
  // text exceeds 64 bits and is refused rather than wrapped.
  const IntCase cases[] = {
      {"0", true, 0},          {"-12", true, -12},         {" 42 ", true, 42},
      {"$FF", true, 255},      {"0x10", true, 16},         {"$FFFFFFFF", true, 0xFFFFFFFFLL},
      {"", false, 0},          {"12a", false, 0},          {"$", false, 0},
      {"1.5", false, 0},       {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    std::int64_t v = -777;
    EXPECT_EQ(kx::TryTextToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(kx::TextToInt("x"), kx::EConvertError);
}

TEST(NumberText, FloatsIgnoreTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be absent; the C locale then stands in
  EXPECT_EQ(kx::FloatToText(1.5f), "1.5");
  // Widened to double, 0.1f is 0.100000001490116, so the text must be the shortest one for a
  // float.
  EXPECT_EQ(kx::FloatToText(0.1f), "0.1");
  EXPECT_EQ(kx::FloatToText(-3.0f), "-3");
  double d = 0;
  EXPECT_TRUE(kx::TryTextToFloat("2.25", d));
  EXPECT_EQ(d, 2.25);
  EXPECT_TRUE(kx::TryTextToFloat("+1e3", d));
  EXPECT_EQ(d, 1000.0);
  EXPECT_FALSE(kx::TryTextToFloat("2,25", d));
  EXPECT_FALSE(kx::TryTextToFloat("", d));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, RoundIsTiesToEvenAndTruncTowardZero) {
  EXPECT_EQ(kx::Round(0.5), 0);
  EXPECT_EQ(kx::Round(1.5), 2);
  EXPECT_EQ(kx::Round(2.5), 2);
  EXPECT_EQ(kx::Round(-2.5), -2);
  EXPECT_EQ(kx::Round(2.6), 3);
  EXPECT_EQ(kx::Trunc(-2.7), -2);
  EXPECT_EQ(kx::Trunc(2.7), 2);
  EXPECT_EQ(kx::Round(std::numeric_limits<double>::quiet_NaN()), 0);
  // Values beyond the 64-bit range stop at its limit, and NaN gives 0.
  EXPECT_EQ(kx::Round(1e300), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
