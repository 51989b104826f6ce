#!/usr/bin/env python3
"""Checks the hardware statistics posts a local download server recorded (--posts FILE).

Usage: check_hardware_statistics.py POSTS EXPECTED_COUNT SALT
Prints "ok" when there are EXPECTED_COUNT posts, each a form of the report's fields in order
whose hash is the MD5 of the salt and the values it covers; otherwise what is wrong.
"""
import hashlib
import json
import sys
import urllib.parse

FIELDS = ["os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver", "cpucount", "ram", "vram", "screen",
          "platform", "flags", "hash", "appId", "uuid", "model", "korva", "build"]


def check(post, salt):
    if not post["path"].endswith("/HWStats.cgi"):
        return "path " + post["path"]
    if post["content_type"] != "application/x-www-form-urlencoded":
        return "content type " + post["content_type"]
    pairs = urllib.parse.parse_qsl(post["body"], keep_blank_values=True, strict_parsing=True)
    keys = [key for key, _ in pairs]
    if keys != FIELDS:
        return "fields %s" % keys
    values = dict(pairs)
    covered = salt + values["uuid"] + values["os"] + values["cpu"] + values["gfxname"] + values["gfxvendor"] + values["gfxversion"]
    digest = hashlib.md5(covered.encode("utf-8")).hexdigest()
    if values["hash"] != digest:
        return "hash %s, expected %s" % (values["hash"], digest)
    for key in ("cpucount", "ram", "vram", "platform", "flags"):
        if not values[key].isdigit():
            return "%s is not a number: %s" % (key, values[key])
    if values["platform"] != "8" or values["korva"] != "4.2.1f4" or " x " not in values["screen"]:
        return "constants %s %s %s" % (values["platform"], values["korva"], values["screen"])
    return None


def main():
    path, expected, salt = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    try:
        with open(path) as posts_file:
            posts = [json.loads(line) for line in posts_file if line.strip()]
    except FileNotFoundError:
        posts = []
    if len(posts) != expected:
        print("%d posts, expected %d" % (len(posts), expected))
        return 1
    for post in posts:
        problem = check(post, salt)
        if problem:
            print(problem)
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
