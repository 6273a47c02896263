/*
 * Copies the checked photos into a newly made export folder and tells what was done.
 * ExportForRegistry makes the folder through MakeExportFolder and groups the scan's photos by
 * student. For each student with photos, it picks one with NewestWhole, skips students whose
 * numbers cannot name a file, and has Copy place the pick at TargetOf. ExportLines then turns the
 * counts into the operator's text.
 */
#include "roster/registry_export.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <unordered_set>

#include "roster/gbk_characters.h"
#include "roster/native_name.h"
#include "roster/photo_check.h"
#include "roster/safe_name.h"
#include "roster/texts.h"

namespace quenmora::roster {
namespace fs = std::filesystem;
namespace {

constexpr int kFolderNameTries = 100;

std::string FolderName(const std::tm& now, int attempt) {
  char stamp[32];
  // std::tm counts years from 1900 and months from 0, hence the offsets; each field is zero-padded
  // to a fixed width.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min, now.tm_sec);
  std::string name = std::string(kExportFolderPrefix) + stamp;
  // The first try has no suffix; the third becomes the prefix, the stamp and "_3".
  if (attempt > 1) name += "_" + std::to_string(attempt);
  return name;
}

// The new folder, made here and by nobody else: a name already taken is never written into.
std::optional<std::string> MakeExportFolder(const fs::path& directory, const std::tm& now) {
  for (int attempt = 1; attempt <= kFolderNameTries; ++attempt) {
    std::string name = FolderName(now, attempt);
    std::error_code error;
    // create_directory returns false without an error when the name already exists, so the next
    // suffix is tried; any real error ends the attempts.
    if (fs::create_directory(directory / NativePath(name), error)) return name;
    if (error) return std::nullopt;
  }
  return std::nullopt;
}

fs::file_time_type ModifiedAt(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  // An unreadable time sorts before every real one, so such a photo loses to any whole photo whose
  // time can be read.
  return error ? fs::file_time_type::min() : time;
}

// The student's newest whole JPEG; null when none is whole.
const StudentPhoto* NewestWhole(const std::vector<const StudentPhoto*>& photos) {
  const StudentPhoto* newest = nullptr;
  fs::file_time_type newestTime = fs::file_time_type::min();
  for (const StudentPhoto* photo : photos) {
    if (photo->check.state != PhotoState::kWhole) continue;
    const fs::file_time_type time = ModifiedAt(photo->path);
    // The strict comparison keeps the earlier photo on a tie; photos arrive in shown-path order,
    // so the first path wins.
    if (!newest || time > newestTime) {
      newest = photo;
      newestTime = time;
    }
  }
  return newest;
}

// Students whose number names no file: of the wrong shape, or shared.
std::unordered_set<std::size_t> StudentsWithUnusableNumbers(const RosterCheck& check) {
  std::unordered_set<std::size_t> students;
  for (const IdNumberFault& fault : check.faults) {
    // A wrong check digit still names a file; every other fault marks all of its students as
    // unusable.
    if (fault.kind == IdNumberFault::Kind::kWrongCheckDigit) continue;
    students.insert(fault.students.begin(), fault.students.end());
  }
  return students;
}

// Where the student's photo goes, relative to the export folder.
fs::path TargetOf(const Student& student) {
  if (student.idNumber.empty()) {
    return NativePath(kNoIdNumber) / SafeName(student.school + "_" + student.className + "_" + student.name + ".jpg");
  }
  // A class column may hold any text, so it goes through SafeName; the number part comes from
  // IdNumberKey.
  return SafeName(student.className) / NativePath(IdNumberKey(student.idNumber) + ".jpg");
}

bool Copy(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (error) return false;
  // An error while testing also refuses the copy, so a target in an unknown state is never written
  // over.
  if (fs::exists(to, error) || error) return false;  // two rows' names made alike: the first keeps it
  // The written copy itself is checked, not only its source.
  if (fs::copy_file(from, to, fs::copy_options::none, error) && CheckPhoto(to).state == PhotoState::kWhole) {
    return true;
  }
  fs::remove(to, error);  // a copy that is not what was checked must not reach the registry
  return false;
}

}  // namespace

std::optional<RegistryExport> ExportForRegistry(const RosterCheck& check, const fs::path& directory,
                                                const std::tm& now) {
  std::optional<std::string> folder = MakeExportFolder(directory, now);
  if (!folder) return std::nullopt;
  const fs::path exportFolder = directory / NativePath(*folder);
  RegistryExport result;
  result.folderName = std::move(*folder);

  const std::vector<Student>& students = check.roster.students;
  std::vector<std::vector<const StudentPhoto*>> photos(students.size());
  // scan.photos is sorted by shown path, so each student's list keeps that order.
  for (const StudentPhoto& photo : check.scan.photos) photos[photo.student].push_back(&photo);
  const std::unordered_set<std::size_t> unusable = StudentsWithUnusableNumbers(check);
  for (std::size_t i = 0; i < students.size(); ++i) {
    // A student with no photo is counted in none of the result's fields.
    if (photos[i].empty()) continue;
    const StudentPhoto* photo = NewestWhole(photos[i]);
    // The tests run in this order, so a student with no whole photo counts as notWhole even when
    // the number is also unusable.
    if (!photo) {
      ++result.notWhole;
    } else if (unusable.contains(i)) {
      ++result.badIdNumber;
    } else if (Copy(photo->path, exportFolder / TargetOf(students[i]))) {
      ++result.exported;
    } else {
      // The shown path, not the target, is what the operator is given to look for.
      result.notCopied.push_back(photo->shownPath);
    }
  }
  return result;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The reentrant forms fill the caller's tm rather than a shared static one.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

std::string ShownPathIn(std::string_view shownDirectory, std::string_view name) {
  // The last character, not the last byte: "\" may be the second byte of one.
  bool endsInSeparator = false;
  // Each step skips a whole character, so endsInSeparator ends up describing only the last
  // character.
  for (std::size_t at = 0; at < shownDirectory.size();) {
    const std::size_t length = GbkCharacterLength(shownDirectory, at);
    endsInSeparator = length == 1 && (shownDirectory[at] == '\\' || shownDirectory[at] == '/');
    at += length;
  }
  std::string path(shownDirectory);
  // An empty directory gives the name alone; "D:\" already ends in a separator, so nothing is
  // added.
  if (!path.empty() && !endsInSeparator) path += static_cast<char>(fs::path::preferred_separator);
  return path + std::string(name);
}

std::string ExportLines(const RegistryExport& result, std::string_view shownDirectory) {
  const auto line = [](std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text + "\r\n";
  };
  std::string lines = line({kExportedBefore, std::to_string(result.exported), kExportedAfter,
                            ShownPathIn(shownDirectory, result.folderName)});
  // Lines for left-out photos appear only when their counts are nonzero; the exported line always
  // comes first.
  if (result.notWhole > 0) lines += line({kLeftOutBefore, std::to_string(result.notWhole), kNotWholeLeftOut});
  if (result.badIdNumber > 0) lines += line({kLeftOutBefore, std::to_string(result.badIdNumber), kIdNumberLeftOut});
  for (const std::string& path : result.notCopied) lines += line({kNotCopied, path});
  return lines;
}

}  // namespace quenmora::roster
