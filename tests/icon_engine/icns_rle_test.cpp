/*
 * Checks the run-length encoder in two ways. Small hand-written planes must give an exact byte
 * sequence, and larger generated planes must come back unchanged from the decoder with a bounded
 * coded size. Both go through Encode, which also checks the byte count the encoder returns, so a
 * wrong count fails whichever test meets it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kx_icns_rle.h"
#include "kx_icns_rle_decode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Values wrap at 256 because of the cast. With first = 128 and n = 71 the bytes run from 128 to
// 198.
Bytes Counting(std::size_t n, std::uint8_t first = 0) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(first + i);
  return out;
}

// Starts from an empty buffer, so the returned count must equal the final size.
// AppendsToWhatDestHolds covers a buffer that already holds bytes.
Bytes Encode(const Bytes& plane) {
  Bytes coded;
  const std::size_t written = kx::IcnsRleEncode(plane, coded);
  EXPECT_EQ(written, coded.size());
  return coded;
}

struct CodeCase {
  const char* what;
  Bytes plane;
  Bytes code;
};

TEST(IcnsRleEncode, CodesPlanesExactly) {
  // In the expected codes a control byte c below 0x80 opens a literal of c + 1 bytes, and one from
  // 0x80 up repeats the next byte c - 0x80 + 3 times. So 0x02 is followed by three bytes, 0x81
  // means four equal bytes, and 0xFF means 130, the longest run.
  const CodeCase cases[] = {
      {"empty plane", {}, {}},
      {"one byte", {5}, {0x00, 5}},
      {"two equal bytes: a literal of one, then the last byte", {5, 5}, {0x00, 5, 0x00, 5}},
      {"three distinct: literal of two, last byte alone", {1, 2, 3}, {0x01, 1, 2, 0x00, 3}},
      {"three equal at the cursor form a run", {5, 5, 5}, {0x80, 5}},
      {"four equal", {7, 7, 7, 7}, {0x81, 7}},
      {"three equal inside a literal stay literal", {1, 5, 5, 5}, {0x02, 1, 5, 5, 0x00, 5}},
      {"literal stops before the byte ahead of a run of four",
       {1, 2, 3, 4, 5, 5, 5, 5},
       {0x02, 1, 2, 3, 0x00, 4, 0x81, 5}},
      {"the byte ahead of a run goes alone", {1, 2, 2, 2, 2}, {0x00, 1, 0x81, 2}},
      {"equal pairs count again after an unequal pair",
       {1, 2, 2, 2, 3, 3, 3, 3},
       {0x02, 1, 2, 2, 0x00, 2, 0x81, 3}},
      {"a pair at the cursor opens a literal", {4, 4, 1, 2}, {0x02, 4, 4, 1, 0x00, 2}},
      {"run ending the plane", Concat({{9}, Repeat(5, 3)}), {0x00, 9, 0x82, 3}},
      {"run capped at 130", Repeat(130, 9), {0xFF, 9}},
      {"131 equal: capped run, then the last byte", Repeat(131, 9), {0xFF, 9, 0x00, 9}},
      {"133 equal: capped run, then a run of three", Repeat(133, 9), {0xFF, 9, 0x80, 9}},
      {"transparent 16-px plane: runs of 130 and 126", Repeat(256, 0), {0xFF, 0, 0xFB, 0}},
      {"literal capped at 128", Counting(200),
       Concat({{0x7F}, Counting(128), {0x46}, Counting(71, 128), {0x00, 199}})},
      {"129 distinct: a literal of 128, then the last byte", Counting(129),
       Concat({{0x7F}, Counting(128), {0x00, 128}})},
      {"a run of four found far into the literal scan",
       Concat({Counting(130, 10), Repeat(4, 0)}),
       Concat({{0x7F}, Counting(128, 10), {0x00, 138, 0x00, 139, 0x81, 0}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.plane), c.code) << c.what;
  }
}

TEST(IcnsRleEncode, AppendsToWhatDestHolds) {
  Bytes dest = {0xAA, 0xBB};
  // The count covers the appended bytes only: 5, although dest then holds 7.
  EXPECT_EQ(kx::IcnsRleEncode(Bytes{1, 2, 3}, dest), 5u);
  EXPECT_EQ(dest, (Bytes{0xAA, 0xBB, 0x01, 1, 2, 0x00, 3}));
}

// The planes a resampled icon yields: noise, smooth gradients, flat areas with edges, stripes of
// every run length up to past the cap, and sparse noise on a constant background.
std::vector<std::pair<std::string, Bytes>> Planes(int n, std::mt19937& rng) {
  const std::size_t count = static_cast<std::size_t>(n) * n;
  std::vector<std::pair<std::string, Bytes>> planes;
  Bytes noise(count), fewValues(count), gradient(count), flat(count), stripes, sparse(count, 200);
  std::uniform_int_distribution<int> byte(0, 255), two(0, 1);
  for (std::size_t i = 0; i < count; ++i) {
    noise[i] = static_cast<std::uint8_t>(byte(rng));
    fewValues[i] = static_cast<std::uint8_t>(two(rng) * 255);
    // Integer division makes equal neighbours at large sizes: at 128 px the columns come in pairs
    // of one value, while at 16 px each column differs from the next.
    gradient[i] = static_cast<std::uint8_t>((i % n) * 255 / (n - 1) / 4);
    const int x = static_cast<int>(i % n), y = static_cast<int>(i / n);
    flat[i] = (x > n / 4 && x < 3 * n / 4 && y > n / 4) ? 255 : 0;
    if (byte(rng) < 8) sparse[i] = static_cast<std::uint8_t>(byte(rng));
  }
  // Stripe lengths start at 2 and grow by one, and the last is cut to fit the plane. Only the
  // 128-px plane has room for stripes longer than the 130-byte run cap.
  for (std::size_t len = 1; stripes.size() < count; ++len)
    stripes.insert(stripes.end(), std::min(len % 140 + 1, count - stripes.size()),
                   static_cast<std::uint8_t>(len * 37));
  planes = {{"noise", noise},   {"two values", fewValues}, {"gradient", gradient},
            {"flat", flat},     {"stripes", stripes},      {"sparse", sparse},
            {"zeros", Bytes(count, 0)}};
  return planes;
}

TEST(IcnsRleEncode, DecodesBackForEveryPlaneSize) {
  // The fixed seed makes a failure repeatable. The generator is carried from size to size, so
  // adding or reordering sizes changes the random planes that follow.
  std::mt19937 rng(20261221);
  for (int n : {16, 32, 48, 128}) {
    for (const auto& [what, plane] : Planes(n, rng)) {
      const Bytes coded = Encode(plane);
      const auto decoded = kx::test::IcnsRleDecode(coded);
      // Must stop the test here, since the next check dereferences the result.
      ASSERT_TRUE(decoded.has_value()) << what << " " << n;
      EXPECT_EQ(*decoded, plane) << what << " " << n;
      // At worst every 128 bytes cost one control byte, and the last byte one packet of its own.
      EXPECT_LE(coded.size(), plane.size() + (plane.size() - 1 + 127) / 128 + 1) << what << " " << n;
    }
  }
}

}  // namespace
