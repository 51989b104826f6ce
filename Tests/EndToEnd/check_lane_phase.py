#!/usr/bin/env python3
"""check_lane_phase.py PLAYER DATA_FOLDER DOWNLOAD_SERVER TOOLS

The same two throws on the game lane (a stroke into the pocket of the full rack, then a straight
one at what stands) in the real player at 60 frames a second, whose physics steps 100 times a
second: frames take two, two and one step. Each run waits a different number of frames before
each stroke, so that the release falls on another frame of that cycle and the rack has stood a
different time since it was set up. The lane's probe logs every pin's place and rotation when the
pins are counted: the runs must log the same racks, the same counts and the same release
velocities, whatever frame each stroke began on."""
import os
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_game_lane  # noqa: E402

# Frames each run waits before the first and the second stroke.
SHIFTS = [(0, 0), (1, 2), (2, 1), (31, 45)]


def script(strokes, shifts):
    # The script's frames run on, held while a wait line waits.
    lines, frame = [], 0
    for number, (stroke, shift) in enumerate(zip(strokes, shifts), 1):
        # The probe arms the next throw in the frame it counts the last.
        if number == 1:
            lines.append("%d wait LaneProbe: ready for throw 1" % frame)
        start = frame + 10 + shift
        for offset, text in stroke:
            lines.append("%d %s" % (start + offset, text))
            frame = start + offset + 1
        lines.append("%d wait LaneProbe: pins down: " % frame)
        frame += 1
    lines.append("%d quit" % (frame + 2))
    return "\n".join(lines) + "\n"


def probe(output, prefix):
    return [line for line in check_game_lane.probe_lines(output) if line.startswith(prefix)]


def main():
    player, data, server, tools = sys.argv[1:5]
    sys.path.insert(0, os.path.join(tools, "GameRun"))
    import stage_game
    strokes = [stage_game.STROKES["strike"], stage_game.STROKES["straight"]]
    with tempfile.TemporaryDirectory() as folder:
        outputs = {}

        def play(index):
            run_folder = os.path.join(folder, "run%d" % index)
            copy, local_player = check_game_lane.prepare(player, data, run_folder)
            touches = os.path.join(run_folder, "throws.txt")
            with open(touches, "w") as f:
                f.write(script(strokes, SHIFTS[index]))
            outputs[index] = check_game_lane.run(local_player, copy, server, run_folder, None,
                                                 extra=("--touches", touches))[0]
        threads = [threading.Thread(target=play, args=(index,)) for index in range(len(SHIFTS))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if len(outputs) != len(SHIFTS):
            check_game_lane.fail("a run did not finish")
        logged = {}
        for index, output in outputs.items():
            poses = probe(output, "throw ")
            poses = [line for line in poses if " pin poses " in line or " release velocity " in line]
            counts = probe(output, "pins down: ")
            if len(counts) != 2 or len([line for line in poses if " pin poses " in line]) != 2:
                check_game_lane.fail("run %d (strokes after %s frames) did not count two throws" % (index, SHIFTS[index]), output)
            logged[index] = poses + counts
        groups = {}
        for index in range(len(SHIFTS)):
            groups.setdefault(tuple(logged[index]), []).append(SHIFTS[index])
        if len(groups) > 1:
            report = []
            for lines, shifts in groups.items():
                report.append("strokes after %s frames:\n  %s" % (", ".join(map(str, shifts)), "\n  ".join(lines)))
            check_game_lane.fail("%d runs log %d different racks:\n%s" % (len(SHIFTS), len(groups), "\n".join(report)))
    print("lane phase: %d runs with strokes begun on other frames log the same racks: %s" %
          (len(SHIFTS), " / ".join(line for line in logged[0] if line.startswith("pins down"))))


if __name__ == "__main__":
    main()
