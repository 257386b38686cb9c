#pragma once
// A cheap look at a title set's IFO bytes before libdvdread reads them. libdvdread trusts
// the table counts and offsets it finds: one damaged count can make it read past its
// buffers or free twice. This check refuses files whose tables do not lie within the
// file or whose counts do not fit their tables; it does not prove the rest sound.
#include <cstddef>
#include <cstdint>

// True when `data` (the whole IFO file, `size` bytes) starts as a title set's IFO and every
// table it names, with its entries, program chains and cell tables, lies inside the file.
bool DvdIfoTablesPlausible(const uint8_t* data, size_t size);
