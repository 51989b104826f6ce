"""Ten-pin scoring for the game server's referee: a sheet of a given number of frames, fed one
roll (the pins that roll knocked down) at a time.

A strike (all pins of the rack by the first roll) scores its pins and the next two rolls', a spare
(the rest by the second roll) its pins and the next roll's. The last frame scores its own pins
only; a strike or spare in its first two rolls gives a third roll, a strike or spare there racking
all pins again."""


class Sheet:
    def __init__(self, frame_count=10, pins=10):
        if frame_count < 1:
            raise ValueError("a game has at least one frame")
        self.frame_count = frame_count
        self.pins = pins
        self.frames = []          # each frame's rolls

    def is_last(self, index):
        return index == self.frame_count - 1

    def frame_complete(self, index):
        rolls = self.frames[index]
        if not self.is_last(index):
            return bool(rolls) and (rolls[0] == self.pins or len(rolls) == 2)
        if len(rolls) < 2:
            return False
        if len(rolls) == 3:
            return True
        return rolls[0] + rolls[1] < self.pins

    def standing(self):
        """Pins standing for the next roll of the current frame."""
        if not self.frames or self.frame_complete(len(self.frames) - 1):
            return self.pins
        rolls = self.frames[-1]
        down = 0
        for pins in rolls:
            down += pins
            if down == self.pins:
                down = 0
        return self.pins - down

    def finished(self):
        return len(self.frames) == self.frame_count and self.frame_complete(self.frame_count - 1)

    def add(self, pins):
        """Adds a roll; a roll after the game's end or of more pins than stand is refused."""
        if self.finished():
            raise ValueError("the game is over")
        if pins < 0 or pins > self.standing():
            raise ValueError("%d pins rolled with %d standing" % (pins, self.standing()))
        if not self.frames or self.frame_complete(len(self.frames) - 1):
            self.frames.append([])
        self.frames[-1].append(pins)

    def rewind(self, frame_number):
        """Keeps frames 1 .. frame_number - 1 when the sheet holds more than frame_number frames."""
        if len(self.frames) > frame_number:
            del self.frames[max(frame_number - 1, 0):]

    def scores(self):
        """Each frame's score, None while it waits for bonus rolls."""
        flat = [pins for rolls in self.frames for pins in rolls]
        result, at = [], 0
        for index, rolls in enumerate(self.frames):
            if self.is_last(index):
                result.append(sum(rolls) if self.frame_complete(index) else None)
                break
            if rolls[0] == self.pins:
                bonus = flat[at + 1:at + 3]
                result.append(self.pins + sum(bonus) if len(bonus) == 2 else None)
            elif len(rolls) == 2 and sum(rolls) == self.pins:
                bonus = flat[at + 2:at + 3]
                result.append(self.pins + sum(bonus) if bonus else None)
            elif len(rolls) == 2:
                result.append(sum(rolls))
            else:
                result.append(None)
            at += len(rolls)
        return result

    def running_totals(self):
        """The running total after each frame whose score is known (None after the first unknown)."""
        totals, total = [], 0
        for score in self.scores():
            if score is None:
                totals.append(None)
                total = None
            elif total is None:
                totals.append(None)
            else:
                total += score
                totals.append(total)
        return totals

    def total(self):
        return sum(score for score in self.scores() if score is not None)
