/*
 * Asks each table entry's runs() in order, stopping at the first yes.
 */
#include "listing/dos_text/lines/line_finder.hpp"

line_finder best_line_finder()
{
    const line_finder_table table = line_finders();
    for (const line_finder& finder : table)
        if (finder.runs())
            return finder;
    // Needs a non-empty table.
    return *(table.end() - 1);
}
