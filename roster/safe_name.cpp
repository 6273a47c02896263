/*
 * Turns roster text into a single path component for the export, with IsDeviceName catching the
 * reserved device names.
 */
#include "roster/safe_name.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/codepage.h"

namespace quenmora::roster {
namespace {

bool IsDeviceName(std::u16string_view name) {
  static constexpr std::array<std::u16string_view, 4> kDevices{u"CON", u"PRN", u"AUX", u"NUL"};
  // Only the part before the first dot counts, with trailing spaces dropped and a–z uppercased:
  // "con .txt" gives CON.
  std::u16string base(name.substr(0, name.find(u'.')));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (char16_t& c : base)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (std::ranges::find(kDevices, base) != kDevices.end()) return true;
  // COM0 to COM9 and LPT0 to LPT9.
  return base.size() == 4 && (base.starts_with(u"COM") || base.starts_with(u"LPT")) && base[3] >= u'0' &&
         base[3] <= u'9';
}

}  // namespace

std::filesystem::path SafeName(std::string_view gbk) {
  std::u16string name = text::MultiByteToUtf16(gbk, text::kCodePageGbk);
  for (char16_t& c : name) {
    if (c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
  }
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
  // A name made only of dots or spaces, ".." included, ends up here as "_".
  if (name.empty()) name.push_back(u'_');
  if (IsDeviceName(name)) name.insert(name.begin(), u'_');
#ifdef _WIN32
  return std::filesystem::path(std::wstring(name.begin(), name.end()));
#else
  return std::filesystem::path(text::Utf16ToMultiByte(name, text::kCodePageUtf8));
#endif
}

}  // namespace quenmora::roster
