// The About text as the layers' tests read it: its lines, split at the CR LF breaks.
#pragma once

#include <string>
#include <vector>

#include "build_settings.h"

inline std::vector<std::string> AboutLines() {
    std::vector<std::string> lines(1);
    for (const char* c = AboutTextSetting; *c != '\0'; ++c) {
        if (c[0] == '\r' && c[1] == '\n') {
            lines.emplace_back();
            ++c;
        } else {
            lines.back() += *c;
        }
    }
    return lines;
}
