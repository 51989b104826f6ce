#!/usr/bin/env python3
"""check_whole_data_folders.py BUILD_FOLDER

A data folder's content target alone makes a folder the player can run: the content builder
replaces the folder as a whole, so the files that complete it (the game's settings file, the
networking library's native helper beside KorvaNet.dll) must be copied by the very command that
builds it. Read from Ninja's commands for each target (ninja -t commands): the builder's command
for the folder must carry the copies."""
import subprocess
import sys

# target -> (data folder, files the command that builds it must copy there)
FOLDERS = {
    "korva_game_start_content": ("GameData", ["Content/Game/GameSetup.txt", "Content/Game/ShellSettings.txt",
                                                "libKorvaNetCrypto.so"]),
    "korva_screens_content": ("ScreensData", ["libKorvaNetCrypto.so"]),
}


def main():
    build = sys.argv[1]
    problems = []
    for target, (folder, files) in FOLDERS.items():
        done = subprocess.run(["ninja", "-C", build, "-t", "commands", target], capture_output=True, text=True)
        if done.returncode != 0:
            problems.append("%s: ninja -t commands failed: %s" % (target, done.stderr.strip()))
            continue
        builds = [line for line in done.stdout.splitlines()
                  if "korva-contentbuilder " in line and "/%s " % folder in line]
        if len(builds) != 1:
            problems.append("%s: %d commands build %s" % (target, len(builds), folder))
            continue
        missing = [name for name in files if name not in builds[0]]
        if missing:
            problems.append("%s: building %s alone leaves out %s" % (target, folder, ", ".join(missing)))
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
