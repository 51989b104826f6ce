#pragma once

#include <cstddef>

// Two-level segregated fit heap inside one contiguous region whose first bytes hold the control
// structure: constant-time allocation and free, no memory asked of the system. Block sizes are
// multiples of 4; block links are 32-bit offsets from the region start (a region is at most
// 2^30 bytes), so the layout is the same on every pointer width.
using tlsf_t = void*;
// Called for every block by tlsf_walk_heap.
using tlsf_walker = void (*)(void* payload, size_t size, int used, void* user);

inline constexpr size_t kTlsfControlSize = 3188;
inline constexpr size_t kTlsfMinRegionSize = 3208;
inline constexpr size_t kTlsfMaxRegionSize = 1073745020;

// The heap (the region itself), or null with a message when the size is out of range.
tlsf_t tlsf_create(void* region, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);
void* tlsf_malloc(tlsf_t tlsf, size_t size);
void tlsf_free(tlsf_t tlsf, void* payload);
// Size 0 frees (null result); a null payload allocates. Grows in place into a free successor,
// else moves; null (old block kept) when no block is large enough.
void* tlsf_realloc(tlsf_t tlsf, void* payload, size_t size);
// 0 when consistent, else minus the number of problems found.
int tlsf_check(tlsf_t tlsf);
// Every block from the first up to the sentinel; a null walker prints each block.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);
// The free list (first-level class, second-level list) that holds blocks of this size.
void tlsf_mapping(size_t size, int* fl, int* sl);
