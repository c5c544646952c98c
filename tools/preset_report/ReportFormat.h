#pragma once

#include <ostream>
#include <string>
#include <vector>

// A number printf-style.
std::string formatNumber (const char* pattern, double value);

// A dB figure, shown as "-inf" below what the measures resolve.
std::string formatDecibels (double value);

// "| preset | a | b |" and its alignment row, the figures' columns right-aligned.
void writeTableHeader (std::ostream& out, const std::vector<std::string>& columns);
