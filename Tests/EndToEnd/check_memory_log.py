#!/usr/bin/env python3
"""check_memory_log.py PLAYER DATA_FOLDER

With -logmemory the player logs what each memory area holds at its exit: the lane run, then
- every standard heap, the fallback heap, the graphics device and the process have their line;
- each heap's use is within its peak and its reservation, the graphics heap and the device hold
  the lane's meshes and textures;
- the peak resident memory it logs is the one the system counted for the process (its
  getrusage maximum, taken here after it ended), and the resident memory is within that peak.
Without the flag nothing of it is logged."""
import re
import resource
import subprocess
import sys

HEAPS = ["ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_FALLBACK"]
LINE = re.compile(r"^\[ (.+?) \] (.*?) ?$")


def fail(message, output=""):
    print("FAIL: " + message)
    if output:
        print(output[-20000:])
    sys.exit(1)


def run(player, data, *flags):
    result = subprocess.run([player, "--data", data, "--frames", "120", *flags],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    output = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        fail("the player ended with status %d" % result.returncode, output)
    return output


def areas(output):
    if output.count("Memory at exit") != 1:
        fail("the memory report is not logged once", output)
    found = {}
    for line in output[output.index("Memory at exit"):].splitlines():
        match = LINE.match(line.strip())
        if match:
            found[match.group(1)] = {key.strip(): int(value) for key, value in
                                     re.findall(r"([a-z ]+): (\d+)B?", match.group(2))}
    return found


def main():
    player, data = sys.argv[1:3]
    output = run(player, data, "-logmemory")
    measured_peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
    found = areas(output)
    for name in HEAPS + ["ALLOC_TEMP_THREAD", "IOS new_delete", "graphics device", "process"]:
        if name not in found:
            fail("no line for %s" % name, output)
    for name in HEAPS:
        heap = found[name]
        if not heap["used"] <= heap["peak"] or not heap["used"] <= heap["reserved"]:
            fail("%s uses more than its peak or its reservation: %s" % (name, heap), output)
    if found["ALLOC_DEFAULT"]["used"] < 100000 or found["ALLOC_GFX"]["used"] == 0:
        fail("the default and graphics heaps hold nothing of the lane: %s %s"
             % (found["ALLOC_DEFAULT"], found["ALLOC_GFX"]), output)
    device = found["graphics device"]
    if device["used"] == 0 or device["allocations"] == 0:
        fail("the graphics device holds none of the lane's textures and buffers: %s" % device, output)
    process = found["process"]
    if not 0 < process["resident"] <= process["peak resident"]:
        fail("the resident memory is not within its peak: %s" % process, output)
    if abs(process["peak resident"] - measured_peak) > measured_peak // 10:
        fail("the logged peak resident %d B is not the system's %d B" % (process["peak resident"], measured_peak),
             output)
    if "Memory at exit" in run(player, data):
        fail("the memory report is logged without -logmemory")
    print("memory at exit: default %d B, graphics %d B, device %d B, peak resident %d B (system: %d B)"
          % (found["ALLOC_DEFAULT"]["used"], found["ALLOC_GFX"]["used"], device["used"],
             process["peak resident"], measured_peak))


if __name__ == "__main__":
    main()
