"""The game's calls on the wire: the argument lists of requests 3001-3056 and messages 4001-4068,
the records they carry, and an encoder and decoder of those forms.

Types: ? bool, B byte, h int16, i int32, q int64, Q uint64, f float32, s string (scalar count of
UTF-16 code units, then the units), D date (packed int64), T span (int64 ticks), E enumeration
(int32), [x] list of x, {k:v} dictionary, or a record name. Lists and dictionaries start with a
scalar count."""
import struct

PROTOCOL_VERSION = "6b1f3c2e-94d0-4a57-8e21-5c7a0f9d3b46"

RECORDS = {
    "CActorInfo": "i i s s i i q q i i i i i",
    "CActorInfo_Opponent": "i s s ? s i s i i i i i q i q B i q B i",
    "CAchievementInProgress": "i i",
    "CBowlingVector": "h h h h h h",
    "CNewBowlingVector": "h h h",
    "CFriendInfo": "s i E s s B B D",
    "CEquipBallInfo": "i B B B",
    "CReward": "E i i",
    "CRankingInfo": "E E B q q q i CReward CReward",
    "CRankingUserData": "i s s s B i q q q s i i i h i",
    "CRankingUserHistory": "E i i s h i q CReward CReward B",
    "RankingSeasonInfo": "E i D D T h",
    "CSearchPlayerInfo": "s i s s s",
    "CUserMatchingInfo": "s i s s s i i ? i s i",
}

REQUESTS = {
    3001: "s i", 3002: "", 3003: "B i ? ?", 3004: "i", 3005: "i", 3006: "i", 3007: "i ?", 3008: "i i ?",
    3009: "i h CBowlingVector", 3010: "i h [CBowlingVector]", 3011: "i B B B [?] ?", 3012: "i s",
    3013: "", 3014: "", 3015: "s", 3016: "[B]", 3017: "B", 3018: "B", 3019: "[s]", 3020: "", 3021: "s s",
    3022: "", 3023: "", 3024: "B", 3025: "[s]", 3026: "i", 3027: "s i", 3028: "s i", 3029: "s", 3030: "s",
    3031: "s i i ?", 3032: "s i", 3033: "s i", 3034: "s i i", 3035: "", 3036: "B", 3037: "", 3038: "i i",
    3039: "", 3040: "E E i i", 3041: "B", 3042: "", 3043: "i h CNewBowlingVector", 3044: "i h [CBowlingVector]",
    3045: "", 3046: "i", 3047: "i", 3048: "", 3049: "s", 3050: "[i]", 3051: "", 3052: "", 3053: "i i",
    3054: "i", 3055: "s", 3056: "B s",
}

MESSAGES = {
    4001: "? CActorInfo [CAchievementInProgress] D", 4002: "i s", 4003: "? i",
    4004: "CActorInfo_Opponent CEquipBallInfo i [i] {B:i} {B:i} i i", 4005: "Q B q q", 4006: "", 4007: "",
    4008: "", 4009: "i", 4010: "i ? i ?", 4011: "", 4012: "i ? i i i", 4013: "i h CBowlingVector",
    4014: "i h [CBowlingVector]", 4015: "i B B B [?] ?", 4016: "i", 4017: "B i q", 4018: "q", 4019: "q",
    4020: "i i", 4021: "i", 4022: "i", 4023: "i", 4024: "B", 4025: "{i:i}", 4026: "i s", 4027: "i s",
    4028: "?", 4029: "? i B i i B", 4030: "? i", 4031: "? i B B i i", 4032: "i", 4033: "[CFriendInfo]",
    4034: "{s:i}", 4035: "s B", 4036: "i ? i", 4037: "s ? i", 4038: "s ? i", 4039: "s ? i", 4040: "s ? i",
    4041: "? i", 4042: "CUserMatchingInfo", 4043: "? i", 4044: "? i", 4045: "", 4046: "s", 4047: "s",
    4048: "i ? i CEquipBallInfo", 4049: "RankingSeasonInfo", 4050: "CRankingInfo",
    4051: "E E E [CRankingUserData]", 4052: "CRankingUserHistory", 4053: "? i B B i i i",
    4054: "i h CNewBowlingVector", 4055: "i h [CBowlingVector]", 4056: "i ? s s", 4057: "s i",
    4058: "E CReward", 4059: "i i i", 4060: "? i i", 4061: "i h", 4062: "s s", 4063: "[CSearchPlayerInfo]",
    4064: "{i:i}", 4065: "? i", 4066: "i ? i i", 4067: "? i i", 4068: "i i ?",
}

FIXED = {"?": "<?", "B": "<B", "h": "<h", "i": "<i", "q": "<q", "Q": "<Q", "f": "<f", "D": "<q", "T": "<q", "E": "<i"}


def scalar(value):
    negative = value < 0
    magnitude = ~value if negative else value
    out = bytearray()
    while True:
        group = magnitude & 0x7F
        magnitude >>= 7
        if magnitude == 0:
            break
        out.append(0x80 | group)
    if group & 0x40:
        out.append(0x80 | group)
        group = 0
    if negative:
        group |= 0x40
    out.append(group)
    return bytes(out)


def types(text):
    return text.split() if text else []


def encode_value(kind, value):
    if kind in FIXED:
        fmt = FIXED[kind]
        if kind == "?":
            value = bool(value)
        elif kind in "hiqQB":
            # Keep the low bits, as the client's fixed-point samples do.
            bits = struct.calcsize(fmt) * 8
            value = int(value) & ((1 << bits) - 1)
            if kind in "hiq" and value >= 1 << (bits - 1):
                value -= 1 << bits
        return struct.pack(fmt, value)
    if kind == "s":
        units = value.encode("utf-16-le", "surrogatepass")
        return scalar(len(units) // 2) + units
    if kind.startswith("["):
        item = kind[1:-1]
        return scalar(len(value)) + b"".join(encode_value(item, v) for v in value)
    if kind.startswith("{"):
        key, val = kind[1:-1].split(":")
        pairs = value.items() if isinstance(value, dict) else value
        pairs = list(pairs)
        return scalar(len(pairs)) + b"".join(encode_value(key, k) + encode_value(val, v) for k, v in pairs)
    if kind in RECORDS:
        fields = types(RECORDS[kind])
        if len(value) != len(fields):
            raise ValueError("%s has %d fields, not %d" % (kind, len(fields), len(value)))
        return b"".join(encode_value(t, v) for t, v in zip(fields, value))
    raise ValueError("unknown type " + kind)


def encode_call(number, values):
    """The call's 16-bit number and its arguments; values in catalogue order."""
    table = REQUESTS if number < 4000 else MESSAGES
    arguments = types(table[number])
    if len(values) != len(arguments):
        raise ValueError("call %d has %d arguments, not %d" % (number, len(arguments), len(values)))
    return struct.pack("<H", number) + b"".join(encode_value(t, v) for t, v in zip(arguments, values))


class Short(Exception):
    pass


class Decoder:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Short("short message")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def scalar(self):
        result, shift = 0, 0
        for _ in range(10):
            b = self.take(1)[0]
            if b & 0x80:
                result |= (b & 0x7F) << shift
                shift += 7
                continue
            result |= (b & 0x3F) << shift
            return ~result if b & 0x40 else result
        raise Short("bad scalar")

    def value(self, kind):
        if kind in FIXED:
            fmt = FIXED[kind]
            return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]
        if kind == "s":
            count = self.scalar()
            if count < 0:
                raise Short("negative length")
            return self.take(2 * count).decode("utf-16-le", "surrogatepass")
        if kind.startswith("["):
            count = self.scalar()
            if count < 0 or count > len(self.data) - self.pos:
                raise Short("bad count")
            return [self.value(kind[1:-1]) for _ in range(count)]
        if kind.startswith("{"):
            key, val = kind[1:-1].split(":")
            count = self.scalar()
            if count < 0 or count > len(self.data) - self.pos:
                raise Short("bad count")
            return [[self.value(key), self.value(val)] for _ in range(count)]
        if kind in RECORDS:
            return [self.value(t) for t in types(RECORDS[kind])]
        raise ValueError("unknown type " + kind)


def decode_call(data):
    """(number, values) of a request or message; raises Short when it does not hold its arguments."""
    decoder = Decoder(data)
    number = struct.unpack("<H", decoder.take(2))[0]
    table = REQUESTS if number < 4000 else MESSAGES
    if number not in table:
        raise ValueError("call %d is not the game's" % number)
    values = [decoder.value(t) for t in types(table[number])]
    return number, values, data[decoder.pos:]


def sample(kind, seed):
    """A plain value of the type, varied by seed (for the random-input corpus)."""
    if kind == "?":
        return seed % 2 == 1
    if kind in FIXED:
        return (seed * 7919 + 3) % 120
    if kind == "s":
        return "" if seed % 3 == 0 else "p\u00e9" + str(seed)
    if kind.startswith("["):
        return [sample(kind[1:-1], seed + i) for i in range(seed % 3 + 1)]
    if kind.startswith("{"):
        key, val = kind[1:-1].split(":")
        return [[sample(key, seed + 10 * i), sample(val, seed + i)] for i in range(seed % 3)]
    return [sample(t, seed + i) for i, t in enumerate(types(RECORDS[kind]))]


if __name__ == "__main__":
    import argparse
    import os
    parser = argparse.ArgumentParser(description="writes one file per game message, made by this encoder")
    parser.add_argument("--corpus", required=True, help="folder for the files")
    folder = parser.parse_args().corpus
    os.makedirs(folder, exist_ok=True)
    for number in sorted(MESSAGES):
        values = [sample(t, number + i) for i, t in enumerate(types(MESSAGES[number]))]
        with open(os.path.join(folder, "%d.bin" % number), "wb") as out:
            out.write(encode_call(number, values))
