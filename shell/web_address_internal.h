// The web address rule's limit, open to the tests.
#pragma once

#include <cstddef>

// INTERNET_MAX_URL_LENGTH without its terminator: the longest address that Windows' own
// URL handling takes. A longer one would open on one build only, so none is opened.
constexpr size_t LongestWebAddress = 2083;
