#pragma once
// A roster's text as one folder's or file's name of the export: whatever a class column or a
// student's name holds, the name stays inside the folder it is made in, on Windows and Linux alike.
#include <filesystem>
#include <string_view>

namespace quenmora::roster {

// `gbk` (code page 936) read as Unicode first, so that no second byte of a character is taken
// for a separator. Then "_" for each control character and each of \ / : * ? " < > |; trailing
// dots and spaces dropped, as Windows would drop them; "_" before a device's name (CON, NUL,
// COM1, LPT1 and the rest, with or without an extension), and "_" for a name left empty. The
// result is a single component of a path: never empty, "." or "..".
std::filesystem::path SafeName(std::string_view gbk);

}  // namespace quenmora::roster
