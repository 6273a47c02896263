/*
 * Tests that a roster's class column always turns into a single safe folder name, and that the
 * registry export copies each student's newest whole photo into a new folder named for the given
 * time, without touching the source photos. The export test writes the photos, runs
 * CheckRosterPhotos over a tab-separated roster in the ANSI code page, then runs ExportForRegistry
 * on that result with a fixed time. It compares the whole directory tree before and after, and
 * then the summary lines.
 */
#include "roster/registry_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "photo_files.h"
#include "roster/safe_name.h"
#include "text/codepage.h"

namespace quenmora::roster {
namespace {

namespace fs = std::filesystem;
using text::AnsiToUtf8;
using text::Utf8ToAnsi;

// Builds the path from char8_t so the Chinese names are read as UTF-8, whatever the narrow code
// page is.
fs::path Utf8Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// Every file under `root`, by its path relative to it, with its content.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  // Keys use generic '/' separators, so they compare equal to the expected strings built as folder
  // + "…/file".
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[Utf8Of(fs::relative(entry.path(), root))] = {std::istreambuf_iterator<char>(file), {}};
  }
  return files;
}

// Trailing dots and spaces go, reserved device names get a leading '_' (COM10 is not one), each
// forbidden character becomes '_', and a name left empty becomes "_".
TEST(SafeName, KeepsEveryClassColumnInsideItsFolder) {
  const struct {
    const char* column;
    const char* expected;
  } cases[] = {
      {"一班", "一班"},     {"../x", ".._x"},  {"..", "_"},           {"a\\b", "a_b"},
      {"一班.", "一班"},    {"二班 . ", "二班"}, {"CON", "_CON"},       {"nul.txt", "_nul.txt"},
      {"COM1", "_COM1"},    {"COM10", "COM10"}, {"a:b*?<>|\"c", "a_b______c"}, {"\t", "_"},
      {"", "_"},
  };
  for (const auto& c : cases) {
    const fs::path name = SafeName(Utf8ToAnsi(c.column));
    EXPECT_EQ(Utf8Of(name), c.expected) << c.column;
    // A name equal to its own filename is a single component, so it cannot reach outside the
    // export folder.
    EXPECT_EQ(name, name.filename()) << c.column;
  }
  // 0x5C is the second byte of 乗 (0x81 0x5C): a character, not a separator.
  EXPECT_EQ(Utf8Of(SafeName("\x81\x5C")), "乗");
}

TEST(ExportForRegistry, CopiesEachStudentsNewestWholePhotoUnderTheNameTheRegistryMatches) {
  testing::TemporaryDirectory directory;
  const auto write = [&](const std::string& utf8Name, const std::string& bytes) {
    testing::WriteFile(directory.path() / Utf8Path(utf8Name), bytes);
  };
  const std::string older = testing::Jpeg(10), newer = testing::Jpeg(20), big = testing::Jpeg(kRegistrySizeLimit);
  write("张三.jpg", older);
  write("张三 (2).jpg", newer);
  fs::last_write_time(directory.path() / Utf8Path("张三.jpg"), fs::file_time_type::clock::now() - std::chrono::hours(1));
  write("440101200003033458.jpg", big);         // 李四, by number, too big but whole
  write("王五.jpg", older);                      // no number, in a class "a\b"
  write("110105194912310021.jpg", older);       // 赵六: a wrong check digit, used as written
  write("钱七.jpg", testing::Jpeg(10, false));  // cut
  write("孙八.jpg", older);                      // a spreadsheet's number: names no file
  write("周九.jpg", older);                      // shares its number with 吴十
  write("学籍照片_20261211_093000/旧.jpg", older);  // a folder of the same name already there
  const std::optional<RosterCheck> check = CheckRosterPhotos(
      Utf8ToAnsi("4401\t张三\t11010519491231002x\t../x\r\n4401\t李四\t440101200003033458\tCON\r\n"
                 "4401\t王五\t\ta\\b\r\n4401\t赵六\t110105194912310021\t一班.\r\n"
                 "4401\t钱七\t440101200001011239\t一班\r\n4401\t孙八\t4.40101E+17\t一班\r\n"
                 "4401\t周九\t440101200005055677\t二班\r\n4401\t吴十\t440101200005055677\t二班\r\n"
                 "4401\t郑一\t440101200006066781\t二班\r\n"),
      directory.path());
  ASSERT_TRUE(check);
  const std::map<std::string, std::string> before = Files(directory.path());

  // tm_year counts from 1900 and tm_mon from 0, hence 126 and 11; the seconds stay 0, which gives
  // the 093000 in the folder name.
  std::tm now{};  // 2026-12-11 09:30:00
  now.tm_year = 126;
  now.tm_mon = 11;
  now.tm_mday = 11;
  now.tm_hour = 9;
  now.tm_min = 30;
  const std::optional<RegistryExport> result = ExportForRegistry(*check, directory.path(), now);
  ASSERT_TRUE(result);
  EXPECT_EQ(AnsiToUtf8(result->folderName), "学籍照片_20261211_093000_2");
  EXPECT_EQ(result->exported, 4u);
  EXPECT_EQ(result->notWhole, 1u);
  // Only students with a photo count here: 孙八 (scientific notation) and 周九 (a duplicate number);
  // 吴十 has no photo.
  EXPECT_EQ(result->badIdNumber, 2u);
  EXPECT_TRUE(result->notCopied.empty());

  std::map<std::string, std::string> expected = before;  // nothing moved or changed
  const std::string folder = "学籍照片_20261211_093000_2/";
  // The roster writes a lowercase x, but the copy is named with an uppercase X.
  expected[folder + ".._x/11010519491231002X.jpg"] = newer;
  expected[folder + "_CON/440101200003033458.jpg"] = big;
  // With no ID number, the file is named from the first column, the safe class name and the
  // student's name, and it goes under 无身份证号.
  expected[folder + "无身份证号/4401_a_b_王五.jpg"] = older;
  expected[folder + "一班/110105194912310021.jpg"] = older;
  EXPECT_EQ(Files(directory.path()), expected);

  // The directory is joined to the folder name as given, trailing backslash included; each line
  // ends in CRLF.
  EXPECT_EQ(AnsiToUtf8(ExportLines(*result, Utf8ToAnsi("D:\\照片\\"))),
            "已导出学籍照片4张：D:\\照片\\学籍照片_20261211_093000_2\r\n"
            "未导出1人的照片：照片不完整或不是JPG格式\r\n"
            "未导出2人的照片：身份证号有误或重复，请先在名册中改正\r\n");
  // A directory that does not exist gives no export at all.
  EXPECT_FALSE(ExportForRegistry(*check, directory.path() / "gone", now));
}

}  // namespace
}  // namespace quenmora::roster
