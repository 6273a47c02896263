/*
 * Converts between file names in the system's own form and the code-page-936 text that the roster
 * check compares.
 */
#include "roster/native_name.h"

#include "text/codepage.h"

namespace quenmora::roster {

std::string GbkName(const std::filesystem::path& name) {
  const std::filesystem::path::string_type& native = name.native();
#ifdef _WIN32
  // Windows paths hold UTF-16 wchar_t, read here as char16_t; elsewhere the native bytes are taken
  // as UTF-8.
  return text::Utf16ToGbkWithoutLookAlikes(
      std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
#else
  return text::Utf16ToGbkWithoutLookAlikes(text::MultiByteToUtf16(native, text::kCodePageUtf8));
#endif
}

std::filesystem::path NativePath(std::string_view gbk) {
#ifdef _WIN32
  const std::u16string wide = text::MultiByteToUtf16(gbk, text::kCodePageGbk);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(text::AnsiToUtf8(gbk));
#endif
}

}  // namespace quenmora::roster
