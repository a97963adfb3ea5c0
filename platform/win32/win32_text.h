// The core's texts are Windows-1252 on every build, whatever the system's ANSI code page:
// the layer converts them itself and hands the system UTF-16.
#pragma once

#include <string>

// A Windows-1252 text of the core as UTF-16.
std::wstring WideFromWindows1252(const char* text);

// A UTF-16 text as Windows-1252 by Windows' own conversion: the best-fit letter where 1252
// lacks a character (Ł to L), else '?'; one '?' for a character beyond the BMP.
std::string Windows1252FromWide(const std::wstring& text);
