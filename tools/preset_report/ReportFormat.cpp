/*
 * Formats figures and table heads as the text that the Markdown tables are built from.
 */
#include "tools/preset_report/ReportFormat.h"

#include <cstdio>

std::string formatNumber (const char* pattern, double value)
{
    char text[64];
    // The pattern must take exactly one double; text beyond 63 characters is cut off.
    std::snprintf (text, sizeof (text), pattern, value);
    return text;
}

std::string formatDecibels (double value)
{
    // Digital silence at toDbfs's -240 dB thus prints as "-inf".
    return value < -200.0 ? "-inf" : formatNumber ("%.1f", value);
}

void writeTableHeader (std::ostream& out, const std::vector<std::string>& columns)
{
    out << "| preset |";
    for (const auto& column : columns)
        out << ' ' << column << " |";
    out << "\n|---|";
    for (size_t i = 0; i < columns.size(); ++i)
        out << "---:|";
    out << '\n';
}
