/*
 * Runs the roster check. It parses the roster when given as text, scans the directory against it,
 * and only after a successful scan finds the number faults and builds the report.
 */
#include "roster/roster_check.h"

#include <utility>

namespace quenmora::roster {

std::optional<RosterCheck> CheckRosterPhotos(std::string_view rosterText, const std::filesystem::path& directory) {
  return CheckRosterPhotos(ParseRoster(rosterText), directory);
}

std::optional<RosterCheck> CheckRosterPhotos(Roster roster, const std::filesystem::path& directory) {
  RosterCheck check;
  check.roster = std::move(roster);
  // The index is built after the move, from the roster that the check keeps.
  std::optional<DirectoryScan> scan = ScanReceiveDirectory(directory, StudentIndex(check.roster.students));
  if (!scan) return std::nullopt;
  check.scan = std::move(*scan);
  check.faults = FindIdNumberFaults(check.roster.students);
  check.report = BuildReport(check.roster, check.faults, check.scan);
  return check;
}

}  // namespace quenmora::roster
