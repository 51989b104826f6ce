"""Writes the game protocol's records, marshaler, request sender and message receiver (C#) from the
argument tables beside it:  python3 tools/ProtocolCodegen/gen.py Game/Protocol"""
import sys, re
sys.path.insert(0, __import__('os').path.dirname(__file__))
from tables import REQ, MSG, args
from records import REC, ENUMS
OUT = sys.argv[1]
PRIM = {'bool':'Bool','byte':'Byte','short':'Int16','int':'Int32','long':'Int64','ulong':'UInt64','string':'String'}
RECS = [r[0] for r in REC]

def cs(t):
    m = re.match(r'list<(\w+)>$', t)
    if m: return 'List<%s>' % cs(m.group(1))
    m = re.match(r'dict<(\w+),(\w+)>$', t)
    if m: return 'Dictionary<%s, %s>' % (cs(m.group(1)), cs(m.group(2)))
    return {'date':'DateTime','span':'TimeSpan'}.get(t, t)

def default(t):
    if t == 'string': return '""'
    if t.startswith('list<') or t.startswith('dict<') or t in RECS: return 'new %s()' % cs(t)
    if t == 'date': return 'new DateTime(0)'
    return 'default(%s)' % cs(t)

def reader(t):   # an expression usable as ItemReader
    if t in PRIM: return 'Marshaler.Read%s' % PRIM[t]
    return 'Read'

def read_expr(t, target):
    if t in PRIM: return 'Marshaler.Read%s(msg, out %s)' % (PRIM[t], target)
    m = re.match(r'list<(\w+)>$', t)
    if m:
        return 'Read(msg, out %s)' % target
    m = re.match(r'dict<(\w+),(\w+)>$', t)
    if m:
        k, v = m.group(1), m.group(2)
        return 'ReadDictionary(msg, out %s, new ItemReader<%s>(%s), new ItemReader<%s>(%s))' % (target, cs(k), reader(k), cs(v), reader(v))
    return 'Read(msg, out %s)' % target

def write_stmt(t, src, pm=''):
    if t in PRIM: return 'Marshaler.Write%s(msg, %s);' % (PRIM[t], src)
    m = re.match(r'list<(\w+)>$', t)
    if m:
        it = m.group(1)
        w = ('Marshaler.Write%s' % PRIM[it]) if it in PRIM else (pm + 'Write')
        return '%sWriteList(msg, %s, new ItemWriter<%s>(%s));' % (pm, src, cs(it), w)
    m = re.match(r'dict<(\w+),(\w+)>$', t)
    if m:
        k, v = m.group(1), m.group(2)
        wk = ('Marshaler.Write%s' % PRIM[k]) if k in PRIM else pm + 'Write'
        wv = ('Marshaler.Write%s' % PRIM[v]) if v in PRIM else pm + 'Write'
        return '%sWriteDictionary(msg, %s, new ItemWriter<%s>(%s), new ItemWriter<%s>(%s));' % (pm, src, cs(k), wk, cs(v), wv)
    return '%sWrite(msg, %s);' % (pm, src)

HDR = "// Written by tools/ProtocolCodegen/gen.py from its tables; change the tables and run it again.\n"

# ---- records ----
o = ["using System;", "using System.Collections.Generic;", "using VazmereCommon;", "", "namespace VMNetworkFrameworkCS", "{"]
for name, comment, fields in REC:
    o.append("    // %s" % comment)
    o.append("    public partial class %s" % name)
    o.append("    {")
    fl = args(fields)
    for t, f in fl:
        o.append("        public %s %s;" % (cs(t), f))
    o.append("")
    o.append("        public %s()" % name)
    o.append("        {")
    for t, f in fl:
        d = default(t)
        if name == 'CRankingInfo' and f == 'rankingType': d = 'RankingType.None'
        o.append("            %s = %s;" % (f, d))
    o.append("        }")
    o.append("    }")
    o.append("")
o[-1:] = ["}"]
open(OUT + '/ProtocolRecords.cs', 'w').write(HDR + "\n".join(o) + "\n")

# ---- marshaler record part ----
o = ["using System;", "using System.Collections.Generic;", "using KorvaNet;", "", "namespace VMNetworkFrameworkCS", "{",
     "    public static partial class ProtocolMarshaler", "    {"]
for name, comment, fields in REC:
    fl = args(fields)
    o.append("        public static bool Read(Message msg, out %s value)" % name)
    o.append("        {")
    o.append("            value = new %s();" % name)
    o.append("            // The first field the message cannot supply ends the reading; the rest keep their defaults.")
    o.append("            return " + "\n                && ".join(read_expr(t, 'value.' + f) for t, f in fl) + ";")
    o.append("        }")
    o.append("")
    o.append("        public static void Write(Message msg, %s value)" % name)
    o.append("        {")
    o.append('            if (value == null)')
    o.append('                throw new ArgumentNullException("value", "a %s argument must be present");' % name)
    for t, f in fl:
        o.append("            " + write_stmt(t, 'value.' + f))
    o.append("        }")
    o.append("")
    o.append("        public static bool Read(Message msg, out List<%s> list) { return ReadList(msg, out list, new ItemReader<%s>(Read)); }" % (name, name))
    o.append("        public static void Write(Message msg, List<%s> list) { WriteList(msg, list, new ItemWriter<%s>(Write)); }" % (name, name))
    o.append("")
for e in ["RankingType","RankingStageType","RankingListType","RankingListResultType","RouletteResultType","RewardType","RankingState"]:
    o.append("        public static bool Read(Message msg, out %s value) { int raw; bool ok = msg.ReadInt32(out raw); value = (%s)raw; return ok; }" % (e, e))
    o.append("        public static void Write(Message msg, %s value) { msg.WriteInt32((int)value); }" % e)
for e in ["RankingType","RankingStageType","RankingListType","RankingListResultType","RouletteResultType"]:
    o.append("        public static bool Read(Message msg, out List<%s> list) { return ReadList(msg, out list, new ItemReader<%s>(Read)); }" % (e, e))
    o.append("        public static void Write(Message msg, List<%s> list) { WriteList(msg, list, new ItemWriter<%s>(Write)); }" % (e, e))
o.append("        public static bool Read(Message msg, out eFriendType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (eFriendType)raw; return ok; }")
o.append("        public static void Write(Message msg, eFriendType value) { msg.WriteInt32((int)value); }")
o += ["    }", "}"]
open(OUT + '/ProtocolMarshaler.Records.cs', 'w').write(HDR + "\n".join(o).replace("using KorvaNet;", "using KorvaNet;\nusing VazmereCommon;") + "\n")

def sig(al):
    return "".join(", %s %s" % (cs(t), n) for t, n in al)

# ---- proxy ----
o = ["using System;", "using System.Collections.Generic;", "using KorvaNet;", "", "namespace VMNetworkFrameworkCS", "{",
     "    // Sender of the game's 56 requests: each writes its number and arguments into one message",
     "    // and hands it to the library for the given hosts.",
     "    public class GameRmiProxy : RmiProxy", "    {",
     "        public GameRmiProxy()", "        {", "            ReportSendSummaries = true;", "        }", "",
     "        public override RmiID[] CallIdList { get { return ProtocolMarshaler.RequestIds; } }", ""]
for n in sorted(REQ):
    al = args(REQ[n])
    names = "".join(", " + a for _, a in al)
    o.append("        public bool Send%d(HostID remote, RmiContext context%s)" % (n, sig(al)))
    o.append("        {")
    o.append("            return Send%d(new HostID[] { remote }, context%s);" % (n, names))
    o.append("        }")
    o.append("")
    o.append("        public bool Send%d(HostID[] remotes, RmiContext context%s)" % (n, sig(al)))
    o.append("        {")
    o.append("            var msg = new Message();")
    o.append("            msg.WriteRmiID((RmiID)%d);" % n)
    for t, a in al:
        o.append("            " + write_stmt(t, a, 'ProtocolMarshaler.'))
    o.append('            return SendCall(remotes, context, msg, "Request%d", (RmiID)%d);' % (n, n))
    o.append("        }")
    o.append("")
o[-1:] = ["    }", "}"]
open(OUT + '/GameRmiProxy.cs', 'w').write(HDR + "\n".join(o) + "\n")

# ---- stub ----
o = ["using System;", "using System.Collections.Generic;", "using KorvaEngine;", "using KorvaNet;", "", "namespace VMNetworkFrameworkCS", "{",
     "    // Receiver of the game's 68 messages: reads a message's arguments and calls the handler",
     "    // installed for its number. Unset handlers hold shared defaults that handle nothing.",
     "    public partial class GameRmiStub : RmiStub", "    {"]
for n in sorted(MSG):
    o.append("        public delegate bool Message%dHandler(HostID remote, RmiContext context%s);" % (n, sig(args(MSG[n]))))
o.append("")
for n in sorted(MSG):
    o.append("        public Message%dHandler Handle%d;" % (n, n))
o += ["", "        static Defaults s_Defaults;", "", "        class Defaults", "        {",
      "            public readonly Action<AfterRmiSummary> After = summary => { };",
      "            public readonly Action<BeforeRmiSummary> Before = summary => { };"]
for n in sorted(MSG):
    al = args(MSG[n])
    o.append("            public readonly Message%dHandler Handle%d = (remote, context%s) => false;" % (n, n, "".join(", " + a for _, a in al)))
o += ["        }", "", "        public GameRmiStub()", "        {", "            if (s_Defaults == null)", "                s_Defaults = new Defaults();",
      "            Defaults d = s_Defaults;", "            AfterRmiInvocation = d.After;", "            BeforeRmiInvocation = d.Before;"]
for n in sorted(MSG):
    o.append("            Handle%d = d.Handle%d;" % (n, n))
o += ["        }", "",
      "        // Reads and delivers one message whose number and sender have been checked; false when",
      "        // the message is shorter than its arguments (then no handler runs).",
      "        bool Deliver(RmiID id, Message msg, RmiContext context, HostID remote, object userObject)",
      "        {", "            bool ok = true;", "            switch ((ushort)id)", "            {"]
for n in sorted(MSG):
    al = args(MSG[n])
    name = "Message%d" % n
    o.append("                case %d:" % n)
    o.append("                {")
    for t, a in al:
        o.append("                    %s %s;" % (cs(t), a))
        e = read_expr(t, a)
        if not e.startswith('Marshaler.'):
            e = 'ProtocolMarshaler.' + e
        o.append("                    ok &= %s;" % e)
    o.append("                    if (!ok)")
    o.append("                        return false;")
    names = "".join(", " + a for _, a in al)
    objs = ", ".join("(object)" + a for _, a in al)
    o.append('                    string text = ReportCallText ? Describe(%s) : null;' % ("new object[] { %s }" % objs if al else "new object[0]"))
    o.append('                    long started = Begin(msg, id, "%s", text, remote, userObject);' % name)
    o.append("                    bool handled = Handle%d(remote, context%s);" % (n, names))
    o.append('                    End(handled, id, "%s", remote, userObject, started);' % name)
    o.append("                    return true;")
    o.append("                }")
o += ["                default:", "                    return true;", "            }", "        }", "    }", "}"]
open(OUT + '/GameRmiStub.Messages.cs', 'w').write(HDR + "\n".join(o) + "\n")
