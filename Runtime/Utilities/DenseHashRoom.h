#pragma once

#include <cstddef>

// Makes room in a sparsehash dense table for count more keys, without the rebuilds resize would
// make after erasures. Erased keys stay behind as deleted markers, and the next resize first
// shrinks the table to its live keys, then grows it again, each a rebuild into fresh memory
// (page faults included). A table left holding only markers is cleared in place, keeping its
// buckets; one that still has keys skips the shrink and is rebuilt at most once, when the
// markers and the new keys would pass its load limit. Only when the buckets are far more than
// the keys need does the table shrink as before (its iteration walks every bucket).
template <class Table>
void ReserveDenseHashRoom(Table& table, size_t count)
{
    const size_t needed = table.size() + count;
    if (table.bucket_count() <= 8 * (needed + 1))
    {
        if (table.empty())
            table.clear_no_resize();
        else
            table.min_load_factor(table.min_load_factor());  // the shrink an erasure set up is dropped
    }
    table.resize(needed);
}
