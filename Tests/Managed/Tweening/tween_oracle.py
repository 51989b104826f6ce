#!/usr/bin/env python3
"""What a tween's frames should show, computed independently of the engine's code.

  tween_oracle.py move START END DURATION DT1 DT2 ...
      the position of a 1-D move with the default curve (outExpo, c (1 - 2^(-10 p)) + s) after
      each frame of the given seconds: frame 1 applies percentage 0, every later frame the
      percentage reached in the one before (the running time summed in singles), and the frame
      in which the percentage is no longer below 1 writes the end exactly.
  tween_oracle.py approach DISTANCE SMOOTHTIME DT1 DT2 ...
      the distance covered after each frame by a damped approach from a standing start: each
      frame leaves r of the remaining distance, r = (1 + x) / (1 + x + 0.48 x^2 + 0.235 x^3),
      x = 2 DT / SMOOTHTIME (at a steady DT, DISTANCE (1 - r^n) after n frames).
  tween_oracle.py value START END DURATION DT1 DT2 ...
      the update parameters of a 1-D value tween with the overshooting outBack curve, frame by
      frame as for move: after the last step, the completing frame's two, both the end value.
  tween_oracle.py punch AMPLITUDE T1 T2 ...
      the punch swing at each percentage: AMPLITUDE 2^(-10 t) sin(2 pi t / 0.3), 0 at 0 and 1."""
import struct
import sys


def f32(value):
    """The value rounded to a single (a double holds a single's sum or quotient exactly enough
    for this to equal single-precision arithmetic)."""
    return struct.unpack("f", struct.pack("f", value))[0]


def out_expo(s, e, p):
    return (e - s) * (1 - 2 ** (-10 * p)) + s


def move(start, end, duration, *frame_seconds):
    duration = f32(duration)
    running, percentage = 0.0, 0.0
    positions = []
    for dt in frame_seconds:
        if not percentage < 1:
            positions.append(end)
            break
        positions.append(out_expo(start, end, percentage))
        running = f32(running + f32(dt))
        percentage = f32(running / duration)
    return positions


def approach(distance, smooth_time, *frame_seconds):
    remaining, covered = distance, []
    for dt in frame_seconds:
        x = 2 * dt / smooth_time
        remaining *= (1 + x) / (1 + x + 0.48 * x * x + 0.235 * x ** 3)
        covered.append(distance - remaining)
    return covered


def value(start, end, duration, *frame_seconds):
    from easing_oracle import out_back
    duration = f32(duration)
    running, percentage = 0.0, 0.0
    values = []
    for dt in frame_seconds:
        if not percentage < 1:
            values += [end, end]
            break
        values.append(out_back(percentage, start, end - start, 1.0))
        running = f32(running + f32(dt))
        percentage = f32(running / duration)
    return values


def punch(amplitude, *percentages):
    import math
    return [0.0 if t in (0.0, 1.0) else amplitude * 2 ** (-10 * t) * math.sin(t * 2 * math.pi / 0.3)
            for t in percentages]


def main():
    kind, args = sys.argv[1], [float(a) for a in sys.argv[2:]]
    if kind == "move":
        values = move(*args)
    elif kind == "punch":
        values = punch(*args)
    elif kind == "value":
        values = value(*args)
    elif kind == "approach":
        values = approach(*args)
    else:
        raise SystemExit("unknown kind " + kind)
    print(" ".join(repr(float(v)) for v in values))


if __name__ == "__main__":
    main()
