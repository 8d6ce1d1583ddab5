/*
 * Looks up data linked into the program and compares it with the files it was made from. The same
 * data is then read through a read-only stream and, for a form, turned into components with their
 * handlers bound. Class and resource registration has to come before each of these steps, so the
 * fixture does both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kx_platform.h"
#include "kx_resources.h"
#include "test_classes.h"

namespace kxtest {
void RegisterTestResources();
}

namespace {

using namespace kx;
using namespace kxtest;

std::vector<std::uint8_t> FileBytes(const std::string& Name) {
  TMemoryStream m;
  m.LoadFromFile(std::string(std::getenv("KX_TEST_DATA")) + "/platform/" + Name);
  return m.Bytes();
}

class Resources : public ::testing::Test {
protected:
  // Runs before each test, so both registrations have to stand being repeated.
  void SetUp() override {
    RegisterTestClasses();
    RegisterTestResources();
  }
};

TEST_F(Resources, LinkedInFilesAreFoundByNameAndType) {
  const struct {
    const char* name;
    const char* type;
    const char* file;
  } cases[] = {
      {"bytes", "KXTEST", "bytes.bin"},
      {"BYTES", "kxtest", "bytes.bin"},
      {"empty", "KXTEST", "empty.bin"},
      {"ttestform", "FormData", "test_form.txt"},
  };
  for (const auto& tc : cases) {
    TResourceData d;
    ASSERT_TRUE(FindResource(tc.name, tc.type, d)) << tc.name;
    // An empty resource is still found; its size of 0 gives an empty range that equals the empty
    // file.
    EXPECT_EQ(std::vector<std::uint8_t>(d.Data, d.Data + d.Size), FileBytes(tc.file)) << tc.name;
  }
  TResourceData d;
  EXPECT_FALSE(FindResource("bytes", "OTHER", d));
  EXPECT_FALSE(FindResource("missing", "KXTEST", d));
  EXPECT_THROW(TResourceStream("missing", "KXTEST"), EResNotFound);
}

TEST_F(Resources, StreamReadsSeeksAndRefusesWrites) {
  TResourceStream s("bytes", "KXTEST");
  const std::vector<std::uint8_t> file = FileBytes("bytes.bin");
  EXPECT_EQ(s.GetSize(), static_cast<std::int64_t>(file.size()));
  std::vector<std::uint8_t> buf(10);
  // The data is 300 bytes long, so reading 10 from 290 ends exactly at the end, and the next read
  // returns 0.
  s.SetPosition(290);
  EXPECT_EQ(s.Read(buf.data(), buf.size()), 10u);
  EXPECT_EQ(buf, std::vector<std::uint8_t>(file.end() - 10, file.end()));
  EXPECT_EQ(s.Read(buf.data(), 1), 0u);
  EXPECT_EQ(s.Seek(-5, TSeekOrigin::soEnd), 295);
  // Going back 1000 from 295 stops at 0 instead of failing.
  EXPECT_EQ(s.Seek(-1000, TSeekOrigin::soCurrent), 0);
  EXPECT_THROW(s.Write("x", 1), EStreamError);
  EXPECT_THROW(s.SetSize(0), EStreamError);
}

TEST_F(Resources, FormDataIsReadWithNamesAndHandlers) {
  auto form = CreateUnique<TTestForm>();
  ASSERT_TRUE(ReadComponentResource(form.get()));
  EXPECT_EQ(form->Name(), "Main");
  ASSERT_NE(form->Button1, nullptr);
  EXPECT_EQ(form->Button1->Text, "from the resource");
  // The data holds only the handler's name, so this call works because reading bound it to the
  // form's method.
  form->Button1->OnClick(form->Button1);
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"ButtonClick:Button1"}));
  auto node = CreateUnique<TTestNode>();
  EXPECT_FALSE(ReadComponentResource(node.get()));  // no form data for this class
}

}  // namespace
