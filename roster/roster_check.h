#pragma once
// The roster check as the window and quenmora-check run it: the roster box's text against the
// photos of the receive directory.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "roster/directory_scan.h"
#include "roster/id_numbers.h"
#include "roster/report.h"
#include "roster/roster.h"

namespace quenmora::roster {

// What a check found, kept for the export that may follow it.
struct RosterCheck {
  Roster roster;
  std::vector<IdNumberFault> faults;
  DirectoryScan scan;
  RosterReport report;
};

// `rosterText` is code page 936. Nothing when `directory` cannot be listed.
std::optional<RosterCheck> CheckRosterPhotos(std::string_view rosterText, const std::filesystem::path& directory);
// The same for a roster already parsed.
std::optional<RosterCheck> CheckRosterPhotos(Roster roster, const std::filesystem::path& directory);

}  // namespace quenmora::roster
