#!/usr/bin/env python3
"""check_content_inputs.py CMAKE NINJA BUILDER ENGINE_ASSEMBLY ROOT

A content build's up-to-date check against files moved into the content tree with old times.
Configures a small CMake project whose one target is ROOT/cmake/KorvaContent.cmake's
korva_add_content on a content folder with a text asset under Resources/, built by BUILDER
(korva-contentbuilder) with ENGINE_ASSEMBLY, then changes the folder as a player of `cp -p` or
`mv` would and builds again each time: the asset's text replaced by an older file, a second asset
moved in with a time long before the last build, that asset removed. After each build the data
folder's Resources file holds exactly the texts the folder holds; a build with nothing changed
does not run the builder."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# 2001-09-09: long before any build of the run.
OLD = 1000000000


class Failure(Exception):
    pass


def write(path, text, when=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if when is not None:
        os.utime(path, (when, when))


def text_asset(folder, name, text, when=None):
    """A text asset and its text file in folder, both with the time when (now when None)."""
    write(os.path.join(folder, name + ".txt"), text, when)
    write(os.path.join(folder, name + ".asset"), json.dumps({"class": "TextAsset", "import": {"text": name + ".txt"}}), when)


def main():
    cmake, ninja, builder, assembly, root = sys.argv[1:6]
    with tempfile.TemporaryDirectory(dir=os.getcwd()) as work:
        content, data, binary, staging = (os.path.join(work, n) for n in ("Content", "Data", "build", "staging"))
        write(os.path.join(content, "project.json"), json.dumps({"assemblies": ["KorvaEngine.dll", "KorvaEditor.dll"],
                                                                "levels": ["Levels/Main.scene"]}))
        write(os.path.join(content, "Levels", "Main.scene"), json.dumps({"objects": [
            {"name": "Main Camera", "components": [{"class": "Camera"}]}]}))
        resources = os.path.join(content, "Resources")
        text_asset(resources, "Note", "note one: built first")
        write(os.path.join(work, "CMakeLists.txt"), """cmake_minimum_required(VERSION 3.20)
project(content_inputs NONE)
add_executable(korva-contentbuilder IMPORTED)
set_target_properties(korva-contentbuilder PROPERTIES IMPORTED_LOCATION "%s")
add_custom_target(KorvaEngine)
set_target_properties(KorvaEngine PROPERTIES KORVA_ASSEMBLY_FILE "%s")
include("%s/cmake/KorvaContent.cmake")
korva_add_content(content CONTENT_DIR "%s" OUTPUT_DIR "%s" ASSEMBLIES KorvaEngine)
""" % (builder, assembly, root, content, data))
        configured = subprocess.run([cmake, "-S", work, "-B", binary, "-G", "Ninja", "-DCMAKE_MAKE_PROGRAM=" + ninja],
                                    capture_output=True, text=True)
        if configured.returncode != 0:
            raise Failure("the project does not configure:\n" + configured.stdout + configured.stderr)

        def build():
            done = subprocess.run([ninja, "-C", binary], capture_output=True, text=True)
            if done.returncode != 0:
                raise Failure("the build failed:\n" + done.stdout + done.stderr)
            with open(os.path.join(data, "resources.assets"), "rb") as f:
                return done.stdout, f.read()

        def replace_note():
            text_asset(staging, "Note", "note two: older than the build", OLD)
            os.replace(os.path.join(staging, "Note.txt"), os.path.join(resources, "Note.txt"))

        def move_in_extra():
            text_asset(staging, "Extra", "extra: moved in with an old time", OLD)
            for name in ("Extra.asset", "Extra.txt"):
                shutil.copy2(os.path.join(staging, name), os.path.join(resources, name))

        def remove_extra():
            for name in ("Extra.asset", "Extra.txt"):
                os.remove(os.path.join(resources, name))

        texts = ["note one: built first", "note two: older than the build", "extra: moved in with an old time"]
        # (what is done, the texts the Resources file then holds)
        cases = [("the first build", None, {texts[0]}),
                 ("the note's text replaced by an older file (mv)", replace_note, {texts[1]}),
                 ("a second asset copied in with its old time (cp -p)", move_in_extra, {texts[1], texts[2]}),
                 ("that asset removed", remove_extra, {texts[1]})]
        for what, change, held in cases:
            if change:
                change()
            log, built = build()
            found = {text for text in texts if text.encode("utf-8") in built}
            if found != held:
                raise Failure("after %s the Resources file holds %s, not %s\n%s" % (what, sorted(found), sorted(held), log))
        log, _ = build()
        if "Building the content" in log:
            raise Failure("a build with nothing changed runs the content builder again:\n" + log)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL: %s" % failure)
        sys.exit(1)
    print("content inputs: OK")
