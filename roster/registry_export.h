#pragma once
// The photos made ready for the student registry's import: each student's photo copied, never
// moved or changed, into a new folder 学籍照片_YYYYMMDD_HHMMSS of the receive directory, with a
// folder for each class, named as the registry matches them: 身份证号.jpg, or for a student
// without a number 学校标识码_班号_姓名.jpg, all in one folder 无身份证号.
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster_check.h"

namespace quenmora::roster {

struct RegistryExport {
  std::string folderName;       // code page 936, in the receive directory
  std::size_t exported = 0;     // photos copied, one a student
  std::size_t notWhole = 0;     // students whose photos are none of them a whole JPEG
  std::size_t badIdNumber = 0;  // students with a photo whose number cannot name it
  std::vector<std::string> notCopied;  // shown paths of the photos whose copy failed
};

// A student's newest whole JPEG, by modification time, of any size: one over the registry's
// limit is reported as such and is still the student's photo. A number of the wrong shape, or one
// that several rows share, names no file: those students are left out. A number whose check digit
// is wrong is used as the roster writes it (x as X), since the report has named it already. Each
// copy is checked once written, and removed unless it is a whole JPEG. Nothing when no new folder
// could be made; `now`, local time, names it (a suffix "_2" and on when that name is taken).
std::optional<RegistryExport> ExportForRegistry(const RosterCheck& check, const std::filesystem::path& directory,
                                                const std::tm& now);

// The local time of this moment.
std::tm LocalTimeNow();

// `shownDirectory` (code page 936, as the operator typed it) and a name in it.
std::string ShownPathIn(std::string_view shownDirectory, std::string_view name);

// What the export did, for the operator, CR LF after each line: 已导出学籍照片N张： and the
// folder's path, then one line for each kind of photo left out and each copy that failed.
std::string ExportLines(const RegistryExport& result, std::string_view shownDirectory);

}  // namespace quenmora::roster
