/*
 * Walks the receive directory and its class folders one level down, and files each entry into the
 * scan by how its name matches the roster's index. ScanFolder lists one folder and sends each file
 * to TakeFile; on the top level only, it also gathers the folders named after a class.
 * ScanReceiveDirectory then scans those folders and sorts every list by its shown path.
 */
#include "roster/directory_scan.h"

#include <algorithm>
#include <utility>

#include "roster/native_name.h"
#include "roster/texts.h"

namespace quenmora::roster {
namespace fs = std::filesystem;
namespace {

struct ClassFolder {
  fs::path path;
  std::string shownPath;
};

void TakeFile(const fs::path& path, std::string_view name, std::string shownPath, const StudentIndex& index,
              DirectoryScan& scan) {
  const NameMatch match = index.Find(name);
  switch (match.kind) {
    case NameMatch::Kind::kStudent:
      // A single student: only in this case is the file's content read, by CheckPhoto.
      scan.photos.push_back({match.students.front(), std::move(shownPath), path, CheckPhoto(path)});
      break;
    case NameMatch::Kind::kSharedName:
      scan.sharedNamePhotos.push_back({std::move(shownPath), {match.students.begin(), match.students.end()}});
      break;
    case NameMatch::Kind::kSharedIdNumber:
      break;
    case NameMatch::Kind::kNobody:
      // A file that is not a picture and matches nobody goes into no list.
      if (IsPictureName(name)) scan.outsideRoster.push_back(std::move(shownPath));
      break;
  }
}

// False when the folder could not be listed, or not to its end. Its class folders are gathered
// into `classFolders` when given.
bool ScanFolder(const fs::path& folder, const std::string& shownPrefix, const StudentIndex& index,
                DirectoryScan& scan, std::vector<ClassFolder>* classFolders) {
  std::error_code error;
  // Listing stops at the first error, whether from opening or from advancing; the caller learns of
  // it through the return value.
  for (fs::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    const std::string name = GbkName(entry.path().filename());
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      // Export folders are excluded before the class test, so an earlier export's photos are never
      // taken for new ones.
      if (classFolders != nullptr && !name.starts_with(kExportFolderPrefix.bytes) && index.IsClass(name)) {
        classFolders->push_back({entry.path(), shownPrefix + name});
      }
      continue;
    }
    // A file whose type cannot be told any more has most likely just gone; its check will say.
    if (entry.is_regular_file(typeError) || typeError) TakeFile(entry.path(), name, shownPrefix + name, index, scan);
  }
  return !error;
}

}  // namespace

std::optional<DirectoryScan> ScanReceiveDirectory(const fs::path& directory, const StudentIndex& index) {
  DirectoryScan scan;
  std::vector<ClassFolder> classFolders;
  if (!ScanFolder(directory, "", index, scan, &classFolders)) return std::nullopt;
  // Shown paths are joined with the platform's separator: on Windows, a photo in class folder 一班
  // shows as 一班\张三.jpg.
  const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
  for (const ClassFolder& folder : classFolders) {
    // A class folder that fails is noted rather than fatal; only the top-level directory can make
    // the whole scan fail.
    if (!ScanFolder(folder.path, folder.shownPath + separator, index, scan, nullptr)) {
      scan.unreadableFolders.push_back(folder.shownPath);
    }
  }
  // Directory order is unspecified, so every list is sorted to give the report a stable order.
  const auto byPath = [](const auto& a, const auto& b) { return a.shownPath < b.shownPath; };
  std::sort(scan.photos.begin(), scan.photos.end(), byPath);
  std::sort(scan.sharedNamePhotos.begin(), scan.sharedNamePhotos.end(), byPath);
  std::sort(scan.outsideRoster.begin(), scan.outsideRoster.end());
  std::sort(scan.unreadableFolders.begin(), scan.unreadableFolders.end());
  return scan;
}

}  // namespace quenmora::roster
