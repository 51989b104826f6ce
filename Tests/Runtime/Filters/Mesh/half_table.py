#!/usr/bin/env python3
# Expected values of the half-to-float conversion test: every 16-bit pattern decoded by Python's
# struct format 'e', as 32-bit float bit patterns (NaNs written as 0x7FC00000 with their sign),
# hashed with 64-bit FNV-1a in blocks of 256 consecutive patterns.
import math
import struct

def bits(h):
    value = struct.unpack('<e', struct.pack('<H', h))[0]
    if math.isnan(value):
        return 0x7FC00000 | (0x80000000 if h & 0x8000 else 0)
    return struct.unpack('<I', struct.pack('<f', value))[0]

for block in range(256):
    hash_ = 0xcbf29ce484222325
    for h in range(block * 256, block * 256 + 256):
        for byte in struct.pack('<I', bits(h)):
            hash_ ^= byte
            hash_ = (hash_ * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    print('0x%016xull,' % hash_)
