"""An independent scanner of the data tables' tagged text, written from the format's description.

Reads texts from standard input (UTF-8, separated by NUL), runs the table loaders' loop over
each (an outer read of the next tag; an opening record tag starts an inner read until the record's
closing tag) and prints, per call, "<result> <is opening> <tag hex> <value hex>" (hex of UTF-8;
'-' for empty), with a line "--" after each text.
"""
import sys

# The white space that trimming removes at both ends of a value.
WHITE = set(' \t\n\v\f\r\x85\xa0\u1680\u2028\u2029\u202f\u205f\u3000') | {chr(c) for c in range(0x2000, 0x200b)}
RECORD = 'Row'
MAX_CALLS = 20000


def strip(text):
    start, end = 0, len(text)
    while start < end and text[start] in WHITE:
        start += 1
    while end > start and text[end - 1] in WHITE:
        end -= 1
    return text[start:end]


class Scanner:
    def __init__(self, text):
        self.text = text
        self.tag = ''
        self.value = ''
        self.at = 0
        self.opening = False

    def next(self):
        open_at = self.text.find('<', self.at)
        if open_at < 0:
            self.at = len(self.text)
            return False
        self.at = open_at + 1
        close_at = self.text.find('>', self.at)
        if close_at < 0:
            return False
        self.tag = self.text[self.at:close_at]
        self.at = close_at
        if self.tag.startswith('/'):
            self.opening = False
            self.tag = self.tag[1:]
            return True
        self.opening = True
        following = self.text.find('<', self.at)
        if following < 0:
            return False
        self.value = strip(self.text[close_at + 1:following])
        return True

    def until_close(self, name):
        result = self.next()
        if self.tag == name and not self.opening:
            return False
        return result


def hexed(text):
    return text.encode('utf-8').hex() if text else '-'


def run(text, out):
    scanner = Scanner(text)
    calls = 0

    def note(result):
        nonlocal calls
        calls += 1
        out.append('%d %d %s %s' % (result, scanner.opening, hexed(scanner.tag), hexed(scanner.value)))
        return result and calls < MAX_CALLS

    while note(scanner.next()):
        if scanner.tag == RECORD and scanner.opening:
            while note(scanner.until_close(RECORD)):
                pass
    # Once the end is reached every further read is false.
    note(scanner.next())
    out.append('--')


def main():
    data = sys.stdin.buffer.read().decode('utf-8')
    out = []
    for text in data.split('\0')[:-1]:
        run(text, out)
    sys.stdout.write('\n'.join(out) + '\n')


main()
