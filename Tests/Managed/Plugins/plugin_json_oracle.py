#!/usr/bin/env python3
"""Expected values from Python's standard library for the plugin toolkit's tests.

Texts travel as hexadecimal UTF-16LE code units. A JSON tree is described as
  n  t  f  l<int>  d<float64 bits, hex LE>  s<hex units>;  [elem,elem,]  {key:value,key:value,}
and a text json.loads refuses as "error".

  plugin_json_oracle.py loads HEX...     per text: the description of json.loads
  plugin_json_oracle.py loadsfloat HEX...   the same with every number a float64
  plugin_json_oracle.py loadssorted HEX...  the same again with members sorted by UTF-16 units
  plugin_json_oracle.py epoch TEXT...    per ISO 8601 time: microseconds since 1970 (datetime)
  plugin_json_oracle.py round NUMBER...  per number: Python's round (ties to even)
  plugin_json_oracle.py equal HEX HEX...  per pair of texts: "yes" when json.loads gives equal
                                         values (Python's ==: 1 equals 1.0), else "no"
  plugin_json_oracle.py equalfloat HEX HEX...  the same with every number read as a float64
  plugin_json_oracle.py dumps HEX...     the texts as one list: the hex of json.dumps(list,
                                         separators=(",", ":"), ensure_ascii=False), one line
  plugin_json_oracle.py repr BITS...     per float64 (hex of its bits, little-endian): repr
"""
import datetime
import json
import struct
import sys


def units(text):
    return text.encode("utf-16-le", "surrogatepass").hex()


def from_units(hex_text):
    return bytes.fromhex(hex_text).decode("utf-16-le", "surrogatepass")


def unit_key(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def sorted_members(value):
    if isinstance(value, list):
        return [sorted_members(v) for v in value]
    if isinstance(value, dict):
        return dict(sorted(((k, sorted_members(v)) for k, v in value.items()), key=lambda item: unit_key(item[0])))
    return value


def describe(value):
    if value is None:
        return "n"
    if value is True:
        return "t"
    if value is False:
        return "f"
    if isinstance(value, int):
        return "l" + str(value)
    if isinstance(value, float):
        return "d" + struct.pack("<d", value).hex()
    if isinstance(value, str):
        return "s" + units(value) + ";"
    if isinstance(value, list):
        return "[" + "".join(describe(v) + "," for v in value) + "]"
    return "{" + "".join(describe(k) + ":" + describe(v) + "," for k, v in value.items()) + "}"


def main():
    mode, values = sys.argv[1], sys.argv[2:]
    if mode in ("equal", "equalfloat"):
        options = {"parse_int": float} if mode == "equalfloat" else {}
        for first, second in zip(values[0::2], values[1::2]):
            same = json.loads(from_units(first), **options) == json.loads(from_units(second), **options)
            print("yes" if same else "no")
        return
    if mode == "dumps":
        items = [from_units(value) for value in values]
        print(units(json.dumps(items, separators=(",", ":"), ensure_ascii=False)))
        return
    for value in values:
        if mode in ("loads", "loadsfloat", "loadssorted"):
            try:
                text = from_units(value)
                tree = json.loads(text) if mode == "loads" else json.loads(text, parse_int=float)
            except ValueError:
                print("error")
                continue
            if mode == "loadssorted":
                tree = sorted_members(tree)
            print(describe(tree))
        elif mode == "epoch":
            moment = datetime.datetime.fromisoformat(value.replace("Z", "+00:00"))
            epoch = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
            print((moment - epoch) // datetime.timedelta(microseconds=1))
        elif mode == "repr":
            print(repr(struct.unpack("<d", bytes.fromhex(value))[0]))
        elif mode == "round":
            print(round(float(value)))
        else:
            raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()
