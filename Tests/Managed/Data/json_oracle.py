#!/usr/bin/env python3
"""Expected JSON texts and trees from Python's json module, for the codec tests.

Texts travel as hexadecimal UTF-16LE code units so that lone surrogates and the console's
encoding do not matter. A tree is described as:
  n  t  f  i<int32>  l<int64>  F<float32 bits, hex LE>  D<float64 bits, hex LE>
  s<hex units>;  [elem,elem,]  {key:value,key:value,}
where a Python float is described as the nearest float32 when it lies within float32's range
(neither overflowing nor flushed to zero: the form the codec reads fractions and exponents into)
and as float64 otherwise.

  json_oracle.py strings        escapes of every case string: "<hex in> <hex dumps>"
  json_oracle.py loads HEX...   per hex text: the description of json.loads
  json_oracle.py trees N SEED   N random trees: "<hex loose text> <desc> <hex compact dumps>";
                                floats in them are short binary fractions unless SEED is odd
"""
import json
import random
import struct
import sys


def units(text):
    return text.encode("utf-16-le", "surrogatepass").hex()


def from_units(hex_text):
    return bytes.fromhex(hex_text).decode("utf-16-le", "surrogatepass")


def compact(value):
    return json.dumps(value, ensure_ascii=True, separators=(",", ":"))


def describe(value):
    if value is None:
        return "n"
    if value is True:
        return "t"
    if value is False:
        return "f"
    if isinstance(value, int):
        return ("i" if -2**31 <= value < 2**31 else "l") + str(value)
    if isinstance(value, float):
        try:
            single = struct.pack("<f", value)
        except OverflowError:
            single = None
        if single is not None and (value == 0 or struct.unpack("<f", single)[0] != 0):
            return "F" + single.hex()
        return "D" + struct.pack("<d", value).hex()
    if isinstance(value, str):
        return "s" + units(value) + ";"
    if isinstance(value, list):
        return "[" + "".join(describe(v) + "," for v in value) + "]"
    return "{" + "".join(describe(k) + ":" + describe(v) + "," for k, v in value.items()) + "}"


CASE_STRINGS = [chr(c) for c in range(0x80)] + [
    "é", "\u00e9\t/", "\ud55c\uad6d\uc5b4", "\U0001F333", "\ud800", "\udfff", "a\ud83c",
    "\u007f\u0080\u00ff\u0100\u2028\uffff", "key \"quoted\" \\ back/slash",
]


def random_string(rng):
    pools = [(0x20, 0x7E), (0, 0x7F), (0x80, 0x2FF), (0xAC00, 0xD7A3), (0x3040, 0x30FF),
             (0xD800, 0xDFFF), (0x10000, 0x1FFFF), (0xE000, 0xFFFF)]
    out = []
    for _ in range(rng.randrange(0, 12)):
        low, high = pools[rng.randrange(len(pools))]
        out.append(chr(rng.randint(low, high)))
    return "".join(out)


def random_float(rng, any_bits):
    if not any_bits:
        # at most 7 significant digits, so the writer's general format prints what Python does
        return rng.choice([-1, 1]) * (rng.randrange(0, 1000) + rng.randrange(1, 8) / 8.0)
    kind = rng.randrange(4)
    if kind == 0:
        # outside float32's range: stays double
        return rng.choice([1e39, -2.5e300, 1e-50, 3.4e38 * 10])
    if kind == 1:
        return rng.uniform(-100000, 100000) * 1.0
    bits = rng.getrandbits(32)
    value = struct.unpack("<f", struct.pack("<I", bits))[0]
    if value != value or value in (float("inf"), float("-inf")):
        value = 1.5
    return value


def random_tree(rng, depth, any_bits):
    kind = rng.randrange(10 if depth < 5 else 7)
    if kind == 0:
        return None
    if kind == 1:
        return rng.random() < 0.5
    if kind == 2:
        return rng.randint(-2**31, 2**31 - 1)
    if kind == 3:
        return rng.randint(-2**63, 2**63 - 1) if rng.random() < 0.5 else rng.randint(-1000, 1000)
    if kind == 4:
        return random_float(rng, any_bits)
    if kind in (5, 6):
        return random_string(rng)
    if kind in (7, 8):
        return [random_tree(rng, depth + 1, any_bits) for _ in range(rng.randrange(0, 5))]
    return {random_string(rng): random_tree(rng, depth + 1, any_bits) for _ in range(rng.randrange(0, 5))}


def main():
    mode = sys.argv[1]
    if mode == "strings":
        for text in CASE_STRINGS:
            print(units(text), units(compact(text)))
    elif mode == "loads":
        for line in sys.argv[2:]:
            print(describe(json.loads(from_units(line))))
    elif mode == "trees":
        count, seed = int(sys.argv[2]), int(sys.argv[3])
        rng = random.Random(seed)
        for _ in range(count):
            tree = {"root": random_tree(rng, 0, seed % 2 == 1)} if rng.random() < 0.5 else random_tree(rng, 0, seed % 2 == 1)
            indent = rng.choice([None, None, 0, 2, "\t"])
            separators = rng.choice([(",", ":"), (", ", ": "), (" ,\r\n", " : ")]) if indent is None else None
            loose = json.dumps(tree, ensure_ascii=rng.random() < 0.5, indent=indent, separators=separators)
            print(units(loose), describe(tree), units(compact(tree)))
    else:
        raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()
