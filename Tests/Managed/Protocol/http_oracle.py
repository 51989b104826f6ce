#!/usr/bin/env python3
"""Expected values from Python's standard library for the HTTP side's tests.

  http_oracle.py quote HEX...   per UTF-8 text (hexadecimal, "-" for the empty text): its
                                urllib.parse.quote with the URI-data marks safe, one per line
"""
import sys
import urllib.parse


def main(arguments):
    command = arguments[0]
    if command == "quote":
        for text in arguments[1:]:
            decoded = "" if text == "-" else bytes.fromhex(text).decode("utf-8")
            print(urllib.parse.quote(decoded, safe="-_.!~*'()"))
        return 0
    print("unknown command " + command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
